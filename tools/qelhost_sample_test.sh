#!/usr/bin/env bash
# The host program on the sample keyrings, the sample group file and the sample files of
# sample/analyze, end to end: the DLL loaded by name, the exports called as the main program
# calls them, and the samples holding what sample/tools/mksample.cpp and mkgroups.cpp say they hold.
#
#   tools/qelhost_sample_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$1
src=$2
sample=$src/sample
failures=0

host() {
    "$build/wine-exec.sh" "$build/bin/qelhost.exe" "$@"
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Carol's key expires on 2036/01/01: its status depends on the day the test runs (blank
# until April 2033), so that one column is masked.
mask_dated() {
    awk -F'\t' -v OFS='\t' '$1 == "0xCA401003" { $7 = "(dated)" } 1'
}

# ---- list: every user ID of every key, and the result at the end ----
expected_public=$(printf '%s\n' \
    'key ID	bits	created	expiry	days	usage	status	user ID' \
    '0xA11CE001	2048	1998/03/15	Never	0	es	   	Alice Example <alice@example.org>' \
    '0xA11CE001	2048	1998/03/15	Never	0	es	   	Alice Example <alice@work.example.com>' \
    '0xB0B0B002	1024	2001/07/01	Never	0	e 	   	Bob Builder <bob@example.net>' \
    '0xCA401003	1536	2016/01/01	2036/01/01	7305	s 	(dated)	Carol Signer <carol@example.com>' \
    '0xCA401003	1536	2016/01/01	2036/01/01	7305	s 	(dated)	Carol Signer (work) <c.signer@corp.example>' \
    '0xCA401003	1536	2016/01/01	2036/01/01	7305	s 	(dated)	Carol S. <carol@old.example>' \
    '0xDA7E0004	1024	1997/01/01	1999/01/01	730	es	exp	Dave Expired <dave@example.org>' \
    '0x0E7E0005	2048	1999/05/05		0	es	rev	Eve Revoked <eve@example.com>' \
    '0xF4A40006	1024	2003/09/09		0	es	dis	Frank Disabled <frank@example.net>' \
    '0x64ACE007	2047	2005/06/30	Never	0	e 	   	Grace Withdrawn <grace@example.org>' \
    '0x4E1D1008	4096	2012/02/29	Never	0	es	   	Heidi Longterm <heidi@example.de>' \
    '0x4E1D1008	4096	2012/02/29	Never	0	es	   	Heidi L. <hl@example.de>' \
    'result 8 (end of keyring)')
actual=$(host list "$sample/pubring.pkr" 2>&1 | mask_dated)
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || fail "list pubring: exit $status"
[ "$actual" = "$expected_public" ] || fail "list pubring:$(diff <(echo "$expected_public") <(echo "$actual"))"

# secret keys only, from the secret keyring: the key IDs of its four keys, one line per user ID
actual=$(host list "$sample/secring.skr" 2 | cut -f1 | tr '\n' ' ')
[ "$actual" = "key ID 0xA11CE001 0xA11CE001 0xCA401003 0xCA401003 0xCA401003 0xDA7E0004 0x4E1D1008 0x4E1D1008 result 8 (end of keyring) " ] ||
    fail "list secring 2: $actual"

# a missing keyring: the library's notice, answered by the host; result 7, exit 1
actual=$(host list "$sample/missing.pkr" 2>&1)
status=$?
[ "$status" = 1 ] || fail "list missing: exit $status"
case "$actual" in
*"message box ["*"missing.pkr] Could not open keyring -> OK"*"result 7 (keyring not opened)"*) ;;
*) fail "list missing: $actual" ;;
esac

# ---- count: the filters over the sample keys ----
# expected count | arguments
count_cases=(
    "8|$sample/pubring.pkr"
    "5|--skip-invalid $sample/pubring.pkr"
    "6|--signer 0xA11CE001 $sample/pubring.pkr"
    "3|--signer 0xa11ce001 --skip-invalid $sample/pubring.pkr"
    "4|--signer 0xCA401003 $sample/pubring.pkr"
    "1|--search EXAMPLE.DE $sample/pubring.pkr"
    "1|--search 0xb0b0b002 $sample/pubring.pkr"
    "0|--search 0xB0B0B0 $sample/pubring.pkr"
    "3|--alg 2,3 $sample/pubring.pkr"
    "0|--mode 2 $sample/pubring.pkr"
    "4|--mode 2 $sample/pubring.pkr $sample/secring.skr"
    "3|--mode 2 --alg 1 $sample/secring.skr"
    "1|--mode 2 --alg 3 $sample/secring.skr"
    "12|$sample/pubring.pkr $sample/secring.skr"
    "8|--guard $sample/missing.pkr $sample/pubring.pkr"
)
for case in "${count_cases[@]}"; do
    want=${case%%|*}
    args=${case#*|}
    # shellcheck disable=SC2086
    got=$(host count $args 2>/dev/null)
    [ "$got" = "$want" ] || fail "count $args: expected $want, got '$got'"
done

# ---- settings: the sample settings file read as the main program reads it at start ----
settings_file=$build/wineprefix/drive_c/windows/QELW_32.INI
actual=$(host settings --install "$sample/settings/QELW_32.INI" 2>&1)
status=$?
[ "$status" = 0 ] || fail "settings: exit $status"
for line in \
    '  TextMode = 0 (off)' \
    '  ArmorBytes = 34560' \
    '  CertDepth = 3' \
    '  MyName = "Alice Example <alice@example.org>"' \
    '  BakRing = "a:\backup\secring.qel"' \
    '  PubRingHead = "c:\keys\pubring.pkr"' \
    '  EncryptEnabled = 0 (off)' \
    '  SignEnabled = 1 (on)' \
    '  WipeEnabled = 0 (off)' \
    '  BGColor = 0xE0FFFF (255 255 224)' \
    '  FGColor = 0x800000 (0 0 128)' \
    '  MinLength = 12' \
    '  MinNumChar = 2' \
    '  KeyFileSaveAsDefaultDir = ""' \
    '  Editor = "write.exe"' \
    '  CharSet[12] = "latin1"' \
    'PubRingList (1):' \
    'result 1 (filled)'; do
    grep -qxF -- "$line" <<<"$actual" || fail "settings: no line '$line'"
done
# the missing temporary directory falls back to the host's own directory
grep -qE '^  TempDir = "[a-z]:.*\\bin"$' <<<"$actual" || fail "settings: TempDir"
rm -f "$settings_file"

# ---- analyze: each sample file's kind and whether it is text, one line each ----
expected_analyze=$(printf '%s\n' \
    'message.asc	1 (encrypted message)	1 (text)' \
    'signed.asc	2 (signed message)	1 (text)' \
    'pubkey.asc	3 (key)	1 (text)' \
    'key.pkr	3 (key)	0 (not text)' \
    'archive.zip	0 (nothing recognised)	0 (not text)' \
    'notes.txt	0 (nothing recognised)	1 (text)' \
    'missing.asc	4 (cannot read)	0 (not text)')
# from the samples' folder, so that the paths print as given
actual=$(cd "$sample/analyze" && host analyze message.asc signed.asc pubkey.asc key.pkr archive.zip notes.txt missing.asc 2>&1)
status=$?
[ "$status" = 0 ] || fail "analyze: exit $status"
[ "$actual" = "$expected_analyze" ] || fail "analyze:$(diff <(echo "$expected_analyze") <(echo "$actual"))"

# ---- the dialog commands, with Cancel pressed for the person ----
for kind in sign-file sign-key decrypt idea-decrypt access custom keygen idea-encrypt; do
    actual=$(host passphrase $kind --cancel-after 0 2>&1)
    status=$?
    [ "$status" = 1 ] && [ "$actual" = "result 1 (cancelled), length 0" ] ||
        fail "passphrase $kind: exit $status, '$actual'"
done
actual=$(host random 64 --cancel-after 0 2>&1)
[ "$actual" = "result 1 (cancelled)" ] || fail "random: '$actual'"

# ---- the dialog commands with keys typed (--type) and OK pressed (--ok) for the person ----
# The demonstration accumulator's lines carry the time and the key data: the time is masked
# and the key data shows as its number of digits.
mask_events() {
    sed -E 's/  time [0-9]+  extra "[0-9]+" \(([0-9]+)\)/  digits \1/'
}

# dialog_case EXIT EXPECTED_OUTPUT ARGUMENT...
dialog_case() {
    local want_status=$1 want=$2
    shift 2
    actual=$(host "$@" 2>&1 | mask_events)
    status=${PIPESTATUS[0]}
    [ "$status" = "$want_status" ] && [ "$actual" = "$want" ] ||
        fail "$*: exit $status:$(diff <(echo "$want") <(echo "$actual"))"
}

# each single-entry kind hands over what was typed (its length only); an empty entry is a
# pass phrase too; a space is typed like any other key
for kind in sign-file sign-key decrypt idea-decrypt access custom; do
    dialog_case 0 'result 0 (ok), length 6' passphrase $kind --type secret --ok
    dialog_case 0 'result 0 (ok), length 6' passphrase $kind --show --again --type secret --ok
done
dialog_case 0 'result 0 (ok), length 0' passphrase access --ok
dialog_case 0 'result 0 (ok), length 13' passphrase sign-file --type 'correct horse' --ok
# typing alone leaves the dialog up until Cancel, which hands nothing over
dialog_case 1 'result 1 (cancelled), length 0' passphrase access --type secret --cancel-after 50
dialog_case 1 'result 1 (cancelled), length 0' passphrase keygen --type 'correct horse 1' --cancel-after 50

# every key press reaches the accumulator, which counts 6 bits for a key unless it repeats
# the last one; the dialog ends by itself at 0 and later keys are not typed
dialog_case 1 "$(printf '%s\n' \
    'key   0x00000041  digits 7  still needed 58' \
    'key   0x00000042  digits 7  still needed 52' \
    'key   0x00000043  digits 7  still needed 46' \
    'key   0x00000044  digits 7  still needed 40' \
    'key   0x00000045  digits 7  still needed 34' \
    'key   0x00000046  digits 7  still needed 28' \
    'key   0x00000047  digits 7  still needed 22' \
    'key   0x00000048  digits 7  still needed 16' \
    'result 1 (cancelled)')" random 64 --type abcdefgh --cancel-after 100
dialog_case 1 "$(printf '%s\n' \
    'key   0x00000041  digits 7  still needed 14' \
    'key   0x00000041  digits 7  still needed 14' \
    'key   0x00000042  digits 7  still needed 8' \
    'result 1 (cancelled)')" random 20 --type aab --cancel-after 100
for typed in ab abcd; do
    dialog_case 0 "$(printf '%s\n' \
        'key   0x00000041  digits 7  still needed 6' \
        'key   0x00000042  digits 7  still needed 0' \
        'result 0 (enough bits)')" random 12 --type $typed
done

# ---- select: KeySel on the sample keyrings, the host picking lines and pressing buttons ----
# Shown by default (public keys): 0 Alice, 1 Alice at work, 2 Bob, 3-5 Carol, 6 Grace,
# 7 Heidi, 8 Heidi L. Secret keys: 0-1 Alice, 2-4 Carol, 5-6 Heidi (Dave's has expired).
alice='0xA11CE001	Alice Example <alice@example.org>'
bob='0xB0B0B002	Bob Builder <bob@example.net>'
carol='0xCA401003	Carol Signer <carol@example.com>'
grace='0x64ACE007	Grace Withdrawn <grace@example.org>'
heidi='0x4E1D1008	Heidi Longterm <heidi@example.de>'
lines() { printf '%s\n' "$@"; }

# select_case EXIT EXPECTED_STDOUT ARGUMENT... (the keyrings are the last arguments)
select_case() {
    local want_status=$1 want=$2
    shift 2
    actual=$(host select "$@" 2>/dev/null)
    status=$?
    [ "$status" = "$want_status" ] && [ "$actual" = "$want" ] ||
        fail "select $*: exit $status:$(diff <(echo "$want") <(echo "$actual"))"
}
pub=$sample/pubring.pkr
sec=$sample/secring.skr
# chosen lines, in list order, one hand-over per key with its first user ID
select_case 0 "$(lines "$alice" "$bob" 'result 0 (ok)')" --pick 2,0 --ok "$pub"
select_case 0 "$(lines "$alice" "$heidi" 'result 0 (ok)')" --short --pick 1,8,7 --ok "$pub"
select_case 0 "$(lines "$alice" 'result 0 (ok)')" --stop-after 1 --pick 0,2 --ok "$pub"
select_case 0 "$(lines "$alice" "$grace" 'result 0 (ok)')" --button copy --pick 0,6 --extra "$pub"
select_case 0 'result 0 (ok)' --button check --pick 0 --extra "$pub"
# fingerprint mode: each press hands over and calls the after-callback; the dialog stays
select_case 1 "$(lines "$alice" "$carol" after-callback 'result 5 (cancelled)')" \
    --fingerprint --pick 0,3 --ok --cancel-after 300 "$pub"
# the secret keys: one chosen in the dialog; the only one that matches, without a dialog
select_case 0 "$(lines "$heidi" 'result 0 (ok)')" --secret --pick 4,5 --ok "$sec"
select_case 0 "$(lines "$carol" 'result 0 (ok)')" --secret --alg 3 "$sec"
# a search typed and run: the lines it leaves, then the pick among them
select_case 0 "$(lines \
    'line 0: 0x4E1D1008	4096	2012/02/29	es    	Heidi Longterm <heidi@example.de>	Never' \
    'line 1: 				Heidi L. <hl@example.de>' "$heidi" 'result 0 (ok)')" --search heidi --print --pick 1 --ok "$pub"
select_case 0 "$(lines "$bob" 'result 0 (ok)')" --filter 0xB0B0B002 --pick 0 --ok "$pub"
# the ways it ends without keys
select_case 1 'result 5 (cancelled)' --cancel-after 0 "$pub"
select_case 1 'result 18 (IDEA only chosen)' --pick 0 --idea "$pub"
select_case 1 'result 7 (no matching key)' --secret --filter nobody "$sec"
select_case 1 'result 3 (algorithm outside 1 to 4)' --alg 1,5 "$pub"
select_case 1 'result 4 (no keyring path)' ''
# OK with nothing chosen, a missing keyring: the library's notices, answered by the host
actual=$(host select --ok --cancel-after 200 "$pub" 2>&1)
[ "$actual" = "$(lines 'qelhost: message box [] You must select at least one key -> OK' 'result 5 (cancelled)')" ] ||
    fail "select with nothing chosen: $actual"
actual=$(host select --cancel-after 0 "$sample/missing.pkr" 2>&1)
case "$actual" in
*"message box ["*"] "*"missing.pkr -> OK"*"result 7 (no matching key)") ;;
*) fail "select missing keyring: $actual" ;;
esac

# ---- the sample group file: every key member is a line the key list shows, and every group
# member names a group of the file, marked "groupx" when that group holds an old key ----
shown=$(host select --show-expired --show-disabled --show-revoked --print --cancel-after 0 "$pub" 2>/dev/null |
    sed -n 's/^line [0-9]*: //p')
# one line per record: kind and sub, a bar, the text
records=$(od -An -v -tu1 "$sample/GROUPDEF.QEL" | awk '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    END {
        for (at = 0; at + 4 <= n; at += size) {
            size = b[at] + 256 * b[at + 1]
            if (size < 5) break
            text = ""
            for (i = at + 4; i < at + size - 1; i++) text = text sprintf("%c", b[i])
            printf "%c%c|%s\n", b[at + 2], b[at + 3], text
        }
    }')
[ "$(grep -c '^PG|' <<<"$records")" = 4 ] || fail "group file: $(grep '^PG|' <<<"$records" | tr '\n' ' ')"
while IFS= read -r record; do
    grep -qxF -- "${record#MK|}" <<<"$shown" || fail "group file: no such key line: ${record#MK|}"
done < <(grep '^MK|' <<<"$records")
marks=$(awk -F'|' '
    $1 == "PG" { group = $2; names[group] = 1 }
    $1 == "MK" { split($2, column, "\t"); if (substr(column[4], 4) ~ /^(exp|rev|dis|rem)$/) old[group] = 1 }
    $1 == "MG" { member[++m] = $2 }
    END {
        for (i = 1; i <= m; i++) {
            split(member[i], column, "\t")
            want = old[column[5]] ? "groupx" : "group "
            if (!(column[5] in names) || column[4] != want) print "bad member: " member[i]
        }
    }' <<<"$records")
[ -z "$marks" ] || fail "group file: $marks"

# ---- groups: the group file listed, the group dialog driven, groups chosen in select ----
# Every run that lists the groups rewrites the group file: they work on a copy of it.
groups_dir=$(mktemp -d)
trap 'rm -rf "$groups_dir"' EXIT
cp "$sample/GROUPDEF.QEL" "$groups_dir/"
group_file=$groups_dir/GROUPDEF.QEL

expected_groups=$(lines \
    'group Friends' \
    '  key           0xA11CE001  -    Alice Example <alice@example.org>' \
    '  continuation                   Alice Example <alice@work.example.com>' \
    '  key           0xB0B0B002  -    Bob Builder <bob@example.net>' \
    'group Old keys' \
    '  key           0xDA7E0004  exp  Dave Expired <dave@example.org>' \
    '  key           0x0E7E0005  rev  Eve Revoked <eve@example.com>' \
    '  key           0xF4A40006  dis  Frank Disabled <frank@example.net>' \
    '  key           0x64ACE007  -    Grace Withdrawn <grace@example.org>' \
    'group Project' \
    '  key           0x4E1D1008  -    Heidi Longterm <heidi@example.de>' \
    '  continuation                   Heidi L. <hl@example.de>' \
    '  group         Friends' \
    'group Everyone' \
    '  key           0xB0B0B002  -    Bob Builder <bob@example.net>' \
    '  group         Project' \
    '  groupx        Old keys')
actual=$(host groups list "$sample/GROUPDEF.QEL" 2>&1)
status=$?
[ "$status" = 0 ] && [ "$actual" = "$(lines "$expected_groups" '4 groups, 13 member records')" ] ||
    fail "groups list: exit $status:$(diff <(echo "$expected_groups") <(echo "$actual"))"

# damaged copies: what is read before the damage is listed, then where and what it is (exit 1).
# The sample file ends with the 23-byte record of Everyone's member "Old keys".
size=$(stat -c %s "$group_file")
# name | what is done to the copy | the fault reported
damage_cases=(
    "cut|head -c -3|damaged at offset $((size - 23)): truncated record: its length says 23 bytes, 20 are left"
    "short length|printf '\\010'|damaged at offset $size: the length is cut short (1 byte left)"
    "length 2|printf '\\002\\000'|damaged at offset $size: bad length 2 (a record is 5 to 356 bytes)"
    "length 400|printf '\\220\\001MK'|damaged at offset $size: bad length 400 (a record is 5 to 356 bytes)"
)
for case in "${damage_cases[@]}"; do
    IFS='|' read -r name change want <<<"$case"
    damaged=$groups_dir/damaged.QEL
    case $change in
    head*) $change "$group_file" >"$damaged" ;;
    *) { cat "$group_file"; eval "$change"; } >"$damaged" ;;
    esac
    err=$(host groups list "$damaged" 2>&1 >/dev/null)
    status=$?
    [ "$status" = 1 ] && [ "$err" = "qelhost: $damaged: $want" ] || fail "groups list, $name: exit $status, '$err'"
done
rm -f "$groups_dir/damaged.QEL"

# groups_case EXIT EXPECTED_STDOUT ARGUMENT... (the copy is the group folder; the upper list's
# lines that --print shows are left out: they are the key selection dialog's lines)
groups_case() {
    local want_status=$1 want=$2
    shift 2
    actual=$(host groups --group-dir "$groups_dir" "$@" 2>/dev/null | grep -v '^upper')
    status=${PIPESTATUS[0]}
    [ "$status" = "$want_status" ] && [ "$actual" = "$want" ] ||
        fail "groups $*: exit $status:$(diff <(echo "$want") <(echo "$actual"))"
}
# The upper list: 0-3 the groups (Friends, Old keys, Project, Everyone), then the keys as select
# shows them: 4 Alice, 5 Alice at work, 6 Bob, ... 11 Heidi, 12 Heidi L.
# A group of two picked keys, saved; the library's notices answered and printed by the host.
actual=$(host groups --group-dir "$groups_dir" --pick 4,6 --add --name Team --save --close "$pub" 2>&1)
old_keys='qelhost: message box [Old Keys In Groups] Groups labelled groupx contain expired or disabled keys,'
old_keys+='\nPlease replace or delete those keys before you use the group -> OK'
saved="qelhost: message box [QEL Message] Group: Team\\nHas been saved in group file:\\n$groups_dir\\GROUPDEF.QEL -> OK"
want=$(lines "$old_keys" "$saved" "$old_keys" 'saved	Team' 'result 1 (closed)')
[ "$actual" = "$want" ] || fail "groups, Team saved:$(diff <(echo "$want") <(echo "$actual"))"
actual=$(host groups list "$group_file" 2>&1)
[ "$actual" = "$(lines "$expected_groups" 'group Team' \
    '  key           0xA11CE001  -    Alice Example <alice@example.org>' \
    '  continuation                   Alice Example <alice@work.example.com>' \
    '  key           0xB0B0B002  -    Bob Builder <bob@example.net>' \
    '5 groups, 16 member records')" ] || fail "groups list after the save: $actual"
# Team is group 4 now, and the keys start at 5: Bob is 7.
# a stored group loaded with Edit Group, in the details form; a key added twice is refused
groups_case 0 "$(lines 'form: details' \
    'lower 0: 0x4E1D1008	4096	2012/02/29	es    	Heidi Longterm <heidi@example.de>	Never' \
    'lower 1: 				Heidi L. <hl@example.de>' \
    'lower 2: 			group 	Friends' \
    'lower 3: 0xB0B0B002	1024	2001/07/01	e     	Bob Builder <bob@example.net>	Never' \
    'result 1 (closed)')" --details --pick 2 --edit --pick 7,7 --add --pick 7 --add --print --close "$pub"
# a key taken out by its further user ID goes whole
groups_case 0 "$(lines 'form: short' 'lower 0: group 	Friends' 'result 1 (closed)')" \
    --pick 2 --edit --pick-lower 1 --remove --print --close "$pub"
# the closing question answered: No leaves the file alone, Yes saves the changed group
before=$(host groups list "$group_file")
groups_case 0 'result 1 (closed)' --pick 2 --edit --pick 7 --add --cancel-after 0 "$pub"
[ "$(host groups list "$group_file")" = "$before" ] || fail "groups: No to the question changed the file"
groups_case 0 "$(lines 'saved	Project' 'result 1 (closed)')" --pick 2 --edit --pick 7 --add --answer yes --close "$pub"
actual=$(host groups list "$group_file" | sed -n '/^group Project/,/^group Everyone/p')
[ "$actual" = "$(lines 'group Project' \
    '  key           0x4E1D1008  -    Heidi Longterm <heidi@example.de>' \
    '  continuation                   Heidi L. <hl@example.de>' \
    '  group         Friends' \
    '  key           0xB0B0B002  -    Bob Builder <bob@example.net>' \
    'group Everyone')" ] || fail "groups list after the question: $actual"

# select with the groups listed first: a chosen group hands over its member keys, those of
# the groups it names after them (in file order), each key once
select_case 0 "$(lines "$bob" "$grace" "$heidi" "$alice" 'result 0 (ok)')" \
    --show-groups --group-dir "$groups_dir" --pick 3 --ok "$pub"
select_case 0 "$(lines "$alice" "$bob" 'result 0 (ok)')" --show-groups --group-dir "$groups_dir" --pick 4 --ok "$pub"
# no group's name holds the search text
select_case 0 "$(lines "$heidi" 'result 0 (ok)')" --show-groups --group-dir "$groups_dir" --search heidi --pick 1 --ok "$pub"
# Define Groups opens the group dialog over the key selection dialog; the host closes it
select_case 1 "$(lines 'group dialog up: closed by the host' 'result 5 (cancelled)')" \
    --group-dir "$groups_dir" --button define-groups --extra --cancel-after 300 "$pub"
# Delete Group: the group goes from the file, and from Everyone's members too
groups_case 0 "$(lines 'deleted	Project' 'result 1 (closed)')" --pick 2 --delete --close "$pub"
actual=$(host groups list "$group_file" | grep -c Project)
[ "$actual" = 0 ] || fail "groups list after the delete: $actual lines name Project"

# ---- bad command lines: exit 2; on stderr the command and what was wrong with it, then that
# command's usage ----
# arguments | the command refused | what the first line names
bad_cases=(
    "||a command is needed"
    "nosuch||unknown command nosuch"
    "list|list|KEYRING is required"
    "list a 1 c|list|not expected: c"
    "list a x|list|RINGMODE: x is not a whole number"
    "count|count|KEYRING is required"
    "count --alg 1,x a|count|--alg: 1,x"
    "count --mode|count|--mode"
    "count --bogus a|count|not expected: --bogus"
    "settings x|settings|not expected: x"
    "settings --install|settings|--install"
    "analyze|analyze|FILE is required"
    "passphrase|passphrase|KIND is required"
    "passphrase nosuch|passphrase|KIND: nosuch is not a kind"
    "passphrase access --min 8|passphrase|--min"
    "passphrase access --cancel-after x|passphrase|--cancel-after: x"
    "passphrase access --type|passphrase|--type"
    "random|random|BITS is required"
    "random 0|random|BITS: 0 is not a number above 0"
    "random 8 --bogus|random|not expected: --bogus"
    "random 8 --type|random|--type"
    "random 8 --ok|random|not expected: --ok"
    "random 8 --show|random|not expected: --show"
    "select|select|KEYRING is required"
    "select --ok|select|KEYRING is required"
    "select --pick 1,x a|select|--pick: 1,x"
    "select --pick -1 a|select|--pick: -1"
    "select --extra a|select|--extra requires --button"
    "select --ok --idea a|select|--ok excludes --idea"
    "select --button nosuch a|select|--button: nosuch"
    "select --search a --type b c|select|--search excludes --type"
    "select --stop-after 0 a|select|--stop-after: 0"
    "select --cancel-after -1 a|select|--cancel-after: -1"
    "select --alg 0 a|select|--alg: 0"
    "select --bogus a|select|not expected: --bogus"
    "groups|groups|KEYRING is required"
    "groups list|groups list|FILE is required"
    "groups list a b|groups list|not expected: b"
    "groups --answer maybe a|groups|--answer: maybe"
    "groups --pick x a|groups|--pick: x"
    "groups --cancel-after -1 a|groups|--cancel-after: -1"
    "groups --bogus a|groups|not expected: --bogus"
    "help nosuch|help|COMMAND: nosuch is not a command"
)
for case in "${bad_cases[@]}"; do
    IFS='|' read -r args command named <<<"$case"
    prefix="qelhost${command:+ $command}"
    # shellcheck disable=SC2086
    err=$(host $args 2>&1 >/dev/null)
    status=$?
    first=$(head -n 1 <<<"$err")
    [ "$status" = 2 ] || fail "'$args': exit $status"
    [[ "$first" == "$prefix: "*"$named"* ]] || fail "'$args': first line '$first', wanted '$prefix: ...$named...'"
    grep -q "^Usage: $prefix " <<<"$err" || fail "'$args': no usage of '$prefix' in '$err'"
done

# ---- help: every command's on stdout, exit 0 ----
for command in "" list count settings analyze passphrase random select groups "groups list" help; do
    # shellcheck disable=SC2086
    out=$(host $command --help 2>/dev/null)
    status=$?
    [ "$status" = 0 ] && grep -q "^Usage: qelhost${command:+ $command} " <<<"$out" ||
        fail "'$command --help': exit $status, '$(head -n 2 <<<"$out")'"
done
[ "$(host help select)" = "$(host select --help)" ] || fail "help select is not select --help"

[ $failures = 0 ] && echo "all passed"
exit $((failures > 0))
