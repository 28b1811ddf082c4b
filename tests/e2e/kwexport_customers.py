#!/usr/bin/env python3
"""Reads back `kwexport customers` of an installation with Python's csv module
and compares every field with the customer file's bytes, decoded here on their
own: the layout of the 248-byte record, BCD numbers, code page 437 texts and
MMDDYY dates. Usage: kwexport_customers.py CSV CUSTOMER_FILE RECORD_LENGTH"""
import csv
import sys
from decimal import Decimal

# (name, 1-based position, width, kind): kind t text, d date, n number.
LAYOUT = [
    ("Status", 1, 1, "t"), ("Code", 2, 10, "t"), ("LastName", 12, 30, "t"),
    ("FirstName", 42, 15, "t"), ("Address1", 57, 25, "t"), ("Address2", 82, 20, "t"),
    ("City", 102, 15, "t"), ("State", 117, 2, "t"), ("Zip", 119, 9, "t"),
    ("Route", 128, 6, "t"), ("CustomerType", 134, 2, "t"), ("Spare1", 136, 2, "t"),
    ("BillCycle", 138, 2, "t"), ("AccountRep", 140, 2, "t"), ("Branch", 142, 2, "t"),
    ("ClassCode", 144, 2, "t"), ("Release", 146, 1, "t"), ("MessageCode", 147, 2, "t"),
    ("TermsCode", 149, 2, "t"), ("TaxCode", 151, 2, "t"), ("CreditLimitCode", 153, 2, "t"),
    ("Reference", 155, 15, "t"), ("RollDate", 170, 6, "d"), ("LastPaymentDate", 176, 6, "d"),
    ("FinanceChargeToggle", 182, 1, "t"),
] + [(name, 183 + 4 * i, 4, "n") for i, name in enumerate([
    "CurrentPayments", "YtdSales", "YtdPieces", "PtdSales", "PtdPieces", "PtdFinanceCharges",
    "PreviousBalance", "CurrentBalance", "CurrentCharges", "Age1", "Age2", "Age3",
    "YtdFinanceCharges", "CurrentFinanceCharges", "Spare2"])]


def text(raw):
    return raw.strip(b" \0").decode("cp437")


def date(raw):
    t = raw.strip(b" \0").decode("cp437")
    if not t:
        return ""
    if len(t) != 6 or not t.isdigit():
        return t
    m, d, y = int(t[0:2]), int(t[2:4]), int(t[4:6])
    year = 1900 + y if y >= 83 else 2000 + y
    days = [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    if not (1 <= m <= 12 and 1 <= d <= days[m - 1]):
        return t
    return "%04d-%02d-%02d" % (year, m, d)


def number(raw):
    if raw == b"\0\0\0\0":
        return "0"
    digits = "".join("%02x" % b for b in raw[1:])
    value = Decimal("0." + digits).scaleb((raw[0] & 0x7F) - 64)
    if raw[0] & 0x80:
        value = -value
    return format(value.normalize(), "f")


def main():
    csv_path, data_path, length = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = open(data_path, "rb").read()
    records = [data[i:i + length] for i in range(0, len(data) - length + 1, length)]
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    header = ["Record"] + [name for name, _, _, _ in LAYOUT]
    with open(csv_path, newline="", encoding="utf-8") as f:
        if next(csv.reader(f)) != header:
            sys.exit("the header row is not the field names")
    live = [n + 1 for n, r in enumerate(records) if r[0:11].strip(b" \0")]
    seen = [int(row["Record"]) for row in rows]
    if sorted(seen) != live:
        sys.exit("exported records %s..., customers %s..." % (sorted(seen)[:5], live[:5]))
    decode = {"t": text, "d": date, "n": number}
    for row in rows:
        record = records[int(row["Record"]) - 1]
        for name, pos, width, kind in LAYOUT:
            want = decode[kind](record[pos - 1:pos - 1 + width])
            if row[name] != want:
                sys.exit("record %s %s: exported %r, stored %r" % (row["Record"], name, row[name], want))
    print("%d customers, every field equal" % len(rows))


if __name__ == "__main__":
    main()
