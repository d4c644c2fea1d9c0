#!/usr/bin/env bash
# The Debian package: CPack builds it from the build directory; it holds the
# launchers, the programs, the data, the levels, the desktop entry, the icon
# and the metadata, depends on the Allegro 4, JPGalleg and vorbisfile runtime
# packages, and lintian finds no error or warning in it.
set -u
build_dir=$1
out=$(mktemp -d /tmp/brasselwick-deb-XXXXXX)
trap 'rm -rf "$out"' EXIT
fail() { echo "$*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.txt" 2>&1 ||
    { cat "$out/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$out"/brasselwick_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$out/cpack.txt"; fail "no package written"; }

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/contents.txt"
echo "Contents of $(basename "$deb"):"
grep -v '/$' "$out/contents.txt" | grep -v '/data/' | sed 's/^/  /'
id=org.brasselwick.Brasselwick
for path in usr/games/brasselwick usr/games/brasselwick-editor \
    usr/libexec/brasselwick/brasselwick usr/libexec/brasselwick/brasselwick-editor \
    usr/share/brasselwick/data/creds.jpg usr/share/brasselwick/Levels/rock_1.lvl \
    usr/share/brasselwick/Levels/trance_2.lvl usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/icons/hicolor/16x16/apps/$id.png usr/share/doc/brasselwick/copyright; do
    grep -qx "\./$path" "$out/contents.txt" || fail "not in the package: $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for runtime in liballegro4.4 libjpgalleg4.4 libvorbisfile3; do
    [[ ", $depends" == *", $runtime "* ]] || fail "does not depend on $runtime"
done

lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'root privileges' >"$out/lintian.txt"
status=${PIPESTATUS[0]}
cat "$out/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
echo "package: ok"
