#pragma once
// A query closed when the block that read it ends, however it ends.
#include "AmbQuery.h"

class TQueryCloser {
public:
  explicit TQueryCloser(TAmbQuery* Query) : FQuery(Query) {}
  explicit TQueryCloser(TAmbQuery& Query) : FQuery(&Query) {}
  ~TQueryCloser() {
    if (FQuery) FQuery->Close();
  }
  TQueryCloser(const TQueryCloser&) = delete;
  TQueryCloser& operator=(const TQueryCloser&) = delete;

private:
  TAmbQuery* FQuery;
};
