#!/bin/sh
# A component's own shape rule seen by `roadblaze --validate`: a small content folder whose one
# scene places a machine gun with two barrels but one flash (its flashes pair with its barrels)
# exits 2 with exactly that error, at the template's file and field.
# Usage: validate_own_checks.sh ROADBLAZE FOLDER
set -u
roadblaze=$1
folder=$2
rm -rf "$folder" && mkdir -p "$folder/scenes" "$folder/templates" || exit 1
printf '{"scenes": ["range"]}' > "$folder/scenes/index.json"
printf '{"objects": [{"template": "two_barrels_one_flash"}, {"template": "two_barrels_one_flash"}]}' \
  > "$folder/scenes/range.json"
cat > "$folder/templates/two_barrels_one_flash.json" <<'JSON'
{
    "name": "MiniGun",
    "components": [
        {"type": "MiniGunWeapon", "_muzzleFlash": {"id": "flash"},
         "_transforms": [{"id": "b0"}, {"id": "b1"}], "_particles": [{"id": "flash"}]}
    ],
    "children": [
        {"name": "Flash", "id": "flash", "components": [{"type": "ParticleSystem", "_playOnAwake": false}]},
        {"name": "Barrel0", "id": "b0"},
        {"name": "Barrel1", "id": "b1"}
    ]
}
JSON

out=$("$roadblaze" --validate "$folder" 2>&1)
code=$?
printf '%s\n' "$out"
if [ "$code" -ne 2 ]; then
  echo "expected exit code 2, got $code"
  exit 1
fi
# Once, though the scene places the template twice; and nothing else.
for expected in \
  "$folder/templates/two_barrels_one_flash.json: /components/0/_particles: must have as many entries as _transforms (2), has 1" \
  "$folder: 1 scene, 1 template, 0 assets: 1 error"; do
  if ! printf '%s\n' "$out" | grep -qxF -- "$expected"; then
    echo "missing from the output: $expected"
    exit 1
  fi
done
