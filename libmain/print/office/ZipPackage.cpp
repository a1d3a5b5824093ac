/*
 * Packs named parts into a zip archive in memory and unpacks such an archive again, with no file
 * on disk. Packing lends the parts' bytes to libzip, lets the closing of the archive write them
 * into a growing buffer, then reopens that buffer and copies it out. Unpacking opens the caller's
 * bytes read-only and copies each entry into an array of its own. Failures surface as EAmbError; a
 * shared helper builds the message and releases the error object.
 */
#include "ZipPackage.h"

#include "AmbError.h"

#include <memory>
#include <zip.h>

namespace {

// The message is built before zip_error_fini, because the string from zip_error_strerror belongs
// to the error object.
[[noreturn]] void Fail(const QString& What, zip_error_t* Error) {
  const QString text = What + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(Error));
  zip_error_fini(Error);
  throw EAmbError(text);
}

struct TSourceFree {
  void operator()(zip_source_t* S) const { zip_source_free(S); }
};
using TSourcePtr = std::unique_ptr<zip_source_t, TSourceFree>;

}  // namespace

QByteArray ZipPackage(const TZipParts& Parts) {
  zip_error_t error;
  zip_error_init(&error);
  TSourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) Fail(QStringLiteral("Не удалось создать архив"), &error);
  // On success the archive takes over one reference to the source; on failure the smart pointer
  // still holds it and frees it while the exception leaves.
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (!archive) Fail(QStringLiteral("Не удалось создать архив"), &error);
  // The archive frees its source on close; the buffer must outlive it to be read back.
  zip_source_keep(buffer.get());
  for (const auto& [name, data] : Parts) {
    // The final 0 leaves ownership with Parts: libzip keeps a pointer to the bytes and does not
    // free them.
    zip_source_t* part = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    if (!part || zip_file_add(archive, name.constData(), part, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes the source over only when it succeeds, so a refused part is freed here.
      if (part) zip_source_free(part);
      // The error belongs to the archive, so its codes are copied before zip_discard destroys
      // both.
      zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
      zip_discard(archive);
      Fail(QStringLiteral("Не удалось добавить в архив ") + QString::fromUtf8(name), &error);
    }
  }
  // The part buffers are read only now, while Parts still holds them.
  if (zip_close(archive) < 0) {
    zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
    zip_discard(archive);
    Fail(QStringLiteral("Не удалось записать архив"), &error);
  }
  QByteArray out;
  if (zip_source_open(buffer.get()) < 0) Fail(QStringLiteral("Не удалось прочитать архив"), zip_source_error(buffer.get()));
  char chunk[65536];
  zip_int64_t got;
  while ((got = zip_source_read(buffer.get(), chunk, sizeof chunk)) > 0) out.append(chunk, qsizetype(got));
  zip_source_close(buffer.get());
  // The loop stops at 0, the end of the data, or at a negative count, a failed read.
  if (got < 0) Fail(QStringLiteral("Не удалось прочитать архив"), zip_source_error(buffer.get()));
  zip_error_fini(&error);
  return out;
}

TZipParts UnzipPackage(const QByteArray& Data) {
  // No bytes at all is no archive (libzip would read it as an empty one).
  if (Data.isEmpty()) throw EAmbError(QStringLiteral("Архив поврежден"));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(Data.constData(), zip_uint64_t(Data.size()), 0, &error);
  if (!source) Fail(QStringLiteral("Не удалось открыть архив"), &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    zip_source_free(source);
    Fail(QStringLiteral("Не удалось открыть архив"), &error);
  }
  TZipParts parts;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_file_t* file = zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(archive, zip_uint64_t(i), 0)
                                                                              : nullptr;
    if (!file) {
      zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
      zip_discard(archive);
      Fail(QStringLiteral("Архив поврежден"), &error);
    }
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    if (got != zip_int64_t(st.size)) {
      zip_discard(archive);
      zip_error_fini(&error);
      throw EAmbError(QStringLiteral("Архив поврежден: ") + QString::fromUtf8(st.name));
    }
    parts.emplace_back(QByteArray(st.name), std::move(data));
  }
  // Nothing was changed, so the archive is dropped, not closed; this also frees its source.
  zip_discard(archive);
  zip_error_fini(&error);
  return parts;
}
