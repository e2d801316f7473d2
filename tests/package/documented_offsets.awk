# Reads include/qelw2x_32.h and writes a C file that holds the compiler to what the header's
# comments say of each record: the offset that begins every field's comment ("+44") and the
# size at the end of the record's own comment ("196 bytes."), in the 32-bit layout. A field
# whose comment gives no offset is an error here.
#   awk -f documented_offsets.awk include/qelw2x_32.h > documented_offsets.c
BEGIN {
    outside = 1
    print "/* Made by tests/package/documented_offsets.awk from qelw2x_32.h: do not edit. */"
    print "#include <stddef.h>"
    print "#include \"qelw2x_32.h\""
}

# "... 196 bytes. */" closing the comment above a record
outside && /[0-9]+ bytes\. \*\/$/ {
    size = $0
    sub(/ bytes\. \*\/$/, "", size)
    sub(/.* /, "", size)
}

/^typedef struct [A-Za-z_]+ \{/ {
    record = $3
    outside = 0
    if (size != "")
        printf "QEL_STATIC_ASSERT(sizeof(%s) == %s, \"%s: %s bytes, its comment says\");\n", record, size, record, size
    else
        missing = missing "\n" record ": no size at the end of its comment"
    size = ""
    next
}

/^\} [A-Za-z_]+;/ {
    record = ""
    outside = 1
    next
}

# a field: "type name;" or "type name[n];", then its comment
record != "" && /;/ && !/^[ \t]*(\/|\*)/ {
    declaration = $0
    sub(/;.*/, "", declaration)
    sub(/\[.*/, "", declaration)
    field = declaration
    sub(/.*[ *]/, "", field)
    if ($0 !~ /;[ \t]*\/\*\*< \+[0-9]+/) {
        missing = missing "\n" record "." field ": no offset (+n) at the start of its comment"
        next
    }
    offset = $0
    sub(/.*\/\*\*< \+/, "", offset)
    sub(/[^0-9].*/, "", offset)
    printf "QEL_STATIC_ASSERT(offsetof(%s, %s) == %s, \"%s.%s: +%s, its comment says\");\n", record, field, offset, record, field, offset
}

END {
    if (missing != "") {
        print "qelw2x_32.h:" missing > "/dev/stderr"
        exit 1
    }
}
