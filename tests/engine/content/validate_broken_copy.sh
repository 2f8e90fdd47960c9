#!/bin/sh
# A broken copy of the project's content: `roadblaze --validate` exits 2 and lists every error with
# its file, JSON path and what was expected. Usage: validate_broken_copy.sh ROADBLAZE CONTENT COPY
set -u
roadblaze=$1
content=$2
copy=$3
rm -rf "$copy" && cp -r "$content" "$copy" || exit 1
mkdir -p "$copy/scenes" "$copy/templates" "$copy/assets"
printf '{"objects": [' > "$copy/scenes/broken.json"
printf '{"objects": [{"name": "A", "components": [{"type": "NoSuchComponent"}]}]}' > "$copy/scenes/unknown.json"
printf '{"name": "T", "children": [{"template": "nowhere"}]}' > "$copy/templates/dangling.json"
printf '{"type": "NoSuchAsset"}' > "$copy/assets/Typo.json"

out=$("$roadblaze" --validate "$copy" 2>&1)
code=$?
printf '%s\n' "$out"
if [ "$code" -ne 2 ]; then
  echo "expected exit code 2, got $code"
  exit 1
fi
for expected in \
  "$copy/scenes/broken.json: line 1, column 14: malformed JSON" \
  "$copy/scenes/unknown.json: /objects/0/components/0/type: unknown component type \"NoSuchComponent\"" \
  "$copy/templates/dangling.json: /children/0/template: no template \"nowhere\"" \
  "$copy/assets/Typo.json: /type: unknown asset type \"NoSuchAsset\"" \
  " errors"; do
  if ! printf '%s\n' "$out" | grep -qF -- "$expected"; then
    echo "missing from the output: $expected"
    exit 1
  fi
done
