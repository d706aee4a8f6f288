#!/usr/bin/env python3
"""Reads an export of stintor_report back as its users would.

check_export.py json SCHEMA FILE   the document validates against the schema
check_export.py csv FILE...        each file parses as RFC 4180 CSV in UTF-8,
                                   every record as long as the header, and no
                                   field but a number begins as a formula does
                                   (=, +, -, @, tab, carriage return); prints
                                   the records, fields joined by ' | '
Exit status 0 when it holds, 1 when not (each fault printed), 77 when
python3-jsonschema is not installed.
"""
import csv
import json
import re
import sys

# What a spreadsheet opens as a formula, and the numbers it reads as numbers.
FORMULA_START = ("=", "+", "-", "@", "\t", "\r")
NUMBER = re.compile(r"-?[0-9]+")


def check_json(schema_path, document_path):
    try:
        import jsonschema
    except ImportError:
        print("python3-jsonschema is not installed")
        return 77
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(document_path, encoding="utf-8") as f:
        document = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
    for error in errors:
        print("/".join(str(p) for p in error.absolute_path) + ": " + error.message)
    return 1 if errors else 0


def check_csv(paths):
    faults = 0
    for path in paths:
        with open(path, encoding="utf-8", newline="") as f:
            records = list(csv.reader(f, strict=True))
        if not records:
            print(f"{path}: no header")
            faults += 1
            continue
        for number, record in enumerate(records, 1):
            if len(record) != len(records[0]):
                print(f"{path}: record {number} has {len(record)} fields, the header {len(records[0])}")
                faults += 1
            for field in record:
                if field.startswith(FORMULA_START) and not NUMBER.fullmatch(field):
                    print(f"{path}: record {number}: {field!r} would be a formula")
                    faults += 1
            print(" | ".join(record))
    return 1 if faults else 0


def main(args):
    if len(args) == 3 and args[0] == "json":
        return check_json(args[1], args[2])
    if len(args) >= 2 and args[0] == "csv":
        return check_csv(args[1:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
