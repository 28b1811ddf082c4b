# Helpers of the tests that read the customer file byte by byte: sourced.
RECORD=248

# The customer file as hex, one record a line.
records() { od -An -v -tx1 -w$RECORD "$1" | sed 's/^ //'; }
# The record numbers of the charge class members: class code (bytes 144-145)
# equal to the bill cycle (138-139), not blank.
members() {
    records "$1" | awk '{ c = $144 $145; b = $138 $139; if (c == b && c != "2020") print NR }'
}
# The balance bytes of a record, as hex.
balances() { records "$1" | sed -n "$2p" | cut -d' ' -f183-186,203-238 | tr -d ' '; }
# The first address line of a record (bytes 57-81).
address() { dd if="$1" bs=1 skip=$(( ($2 - 1) * RECORD + 56 )) count=25 2>/dev/null; }
