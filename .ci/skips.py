#!/usr/bin/env python3
"""Reads a ctest JUnit file and judges its skipped tests.

  skips.py office BUILD FILE   every skipped test names LibreOffice; prints the labels (test
                               programs) of the skipped tests, "|"-joined, for a second run
  skips.py none BUILD FILE     no test is skipped
Exits 1 with the offending tests listed.
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def skipped(path):
    for case in ET.parse(path).getroot().iter('testcase'):
        if case.find('skipped') is not None:
            out = case.find('system-out')
            yield case.get('name'), (out.text or '') if out is not None else ''


def labels(build):
    shown = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, check=True, capture_output=True, text=True)
    found = {}
    for test in json.loads(shown.stdout)['tests']:
        for prop in test.get('properties', []):
            if prop['name'] == 'LABELS':
                found[test['name']] = [v for v in prop['value'] if v != 'whole']
    return found


def main():
    mode, build, path = sys.argv[1:4]
    cases = list(skipped(path))
    if mode == 'none':
        bad = [name for name, _ in cases]
    else:
        bad = [name for name, out in cases if 'LibreOffice' not in out]
    for name in bad:
        print('skipped for another reason than a missing LibreOffice: ' + name, file=sys.stderr)
    if bad:
        return 1
    if mode == 'office':
        by_test = labels(build)
        print('|'.join(sorted({label for name, _ in cases for label in by_test.get(name, [])})))
    return 0


if __name__ == '__main__':
    sys.exit(main())
