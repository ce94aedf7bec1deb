#!/bin/sh
# Installs the built program into a throw-away DESTDIR, checks what was
# installed, builds the installed example project with the installed program
# as a user without a program folder would, and validates the installed
# desktop files and manual pages.
# Usage: check-install.sh CMAKE BUILD_FOLDER SOURCE_FOLDER
set -u
cmake=$1 build=$2 source=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

stage=$scratch/stage
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "cmake --install"; }
usr=$stage/usr
id=io.github.zephra.Zephra
for file in bin/zephra bin/zasm09; do
  [ -x "$usr/$file" ] || fail "$file is not installed as a program"
done
for file in share/man/man1/zephra.1 share/man/man1/zasm09.1 \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/48x48/apps/$id.png \
    share/icons/hicolor/256x256/apps/$id.png; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done
# share/zephra is exactly what ships beside the program.
diff -r "$source/data" "$usr/share/zephra" || fail "share/zephra differs from data/"
# Nothing lands outside the prefix.
[ "$(ls "$stage")" = usr ] || fail "files outside the prefix: $(ls "$stage")"

"$usr/bin/zephra" --version | grep -q '^zephra ' || fail "zephra --version"
"$usr/bin/zasm09" --version | grep -q '^zasm09 ' || fail "zasm09 --version"

# A first start builds a copy of the installed example: the user's program
# folder is made and filled, zasm09 is found beside zephra, and nothing is
# written into the installation.
touch "$scratch/before"
mkdir -p "$scratch/work" "$scratch/home"
cp -r "$usr/share/zephra/Projects/Example" "$scratch/work/"
build_example() {
  env -u ZEPHRA_HOME -u DISPLAY -u WAYLAND_DISPLAY "$@" HOME="$scratch/home" \
    "$usr/bin/zephra" --build "$scratch/work/Example/Example.zph" --no-launch \
    >"$scratch/build.log" 2>&1
  status=$?
  grep -q '\* BUILD COMPLETE \*' "$scratch/build.log" && [ $status -eq 0 ] ||
    { cat "$scratch/build.log"; fail "the installed program did not build the example"; }
}
build_example XDG_DATA_HOME="$scratch/data"
[ -f "$scratch/data/zephra/messbios.txt" ] || fail "no messbios.txt in \$XDG_DATA_HOME/zephra"
[ -f "$scratch/data/zephra/Assemblers/ZASM09/zephraconfig.ini" ] ||
  fail "no assembler profile in \$XDG_DATA_HOME/zephra"
[ -f "$scratch/data/zephra/zephra.ini" ] || fail "no settings in \$XDG_DATA_HOME/zephra"
[ -f "$scratch/work/Example/Files/hello.bin" ] || fail "zasm09 made no hello.bin"
[ -f "$scratch/work/Example/Disks/disk1.dsk" ] || fail "no disk1.dsk"
# Without XDG_DATA_HOME the folder is ~/.local/share/zephra.
build_example -u XDG_DATA_HOME
[ -f "$scratch/home/.local/share/zephra/zephra.ini" ] ||
  fail "no settings in ~/.local/share/zephra"
written=$(find "$stage" -newer "$scratch/before")
[ -z "$written" ] || fail "written into the installation: $written"

sh "$source/packaging/check-desktop-files.sh" "$usr/share/applications/$id.desktop" \
  "$usr/share/metainfo/$id.metainfo.xml" "$usr/share/mime/packages/$id.xml" ||
  fail "desktop files"
sh "$source/packaging/check-manpages.sh" "$usr/share/man/man1/zephra.1" \
  "$usr/share/man/man1/zasm09.1" || fail "manual pages"
echo "installed, built the example and validated"
