#!/usr/bin/env bash
# The course's texts pass the lesson checker, and the checker still finds a
# fault when there is one: a copy of the course whose about text runs past
# its bounds fails, naming the file and the field.
#   lessoncheck.sh PYTHON CHECKER COURSE
set -u
python=$1
checker=$2
course=$3
fail() { echo "FAILED: $*" >&2; exit 1; }

"$python" "$checker" "$course" || fail "the course's texts do not pass the lesson checker"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$course" "$work/course"
"$python" - "$work/course/about.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["holds"] = doc["holds"] + " And much more besides." * 10
json.dump(doc, open(path, "w"))
PY
"$python" "$checker" "$work/course" >"$work/out" && fail "an about text past its bounds passed the checker"
grep -q "about.json holds" "$work/out" || fail "the checker did not name the long about text: $(cat "$work/out")"
echo "passed"
