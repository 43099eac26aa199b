#!/usr/bin/env bash
# Runs a command against the private Wine prefix of one architecture, with one wineserver for
# the whole command, stopped at the end. Inside the command, `wine` is that architecture's
# loader. Usage: wine-session.sh --arch win32|win64 [--prefix DIR] [--fresh] [COMMAND...]
# The prefix is the build's wineprefix/, or DIR (a copy of one, say, for a session beside it).
# --fresh lays the prefix out anew first (a copy of the one kept for this Wine, where there is
# one), and with no COMMAND does nothing else. Needs a display ($DISPLAY). The screen's scale is
# $WELCOME_DPI dots per inch (default 96: 100 %; 144 is 150 %).
set -uo pipefail
source "$(dirname "$0")/arch.sh"
usage="usage: wine-session.sh --arch win32|win64 [--prefix DIR] [--fresh] [COMMAND...]"
[ "${1:-}" = "--arch" ] || { echo "$usage" >&2; exit 2; }
arch=$2
shift 2
if [ "$arch" = win32 ] && [ "$(win32_way)" = emulated ] && [ -z "${WELCOME_EMULATED_I386:-}" ]; then
  exec bash "$welcome_root/scripts/emulated.sh" bash "$0" --arch "$arch" "$@"
fi
dir=$(arch_dir "$arch")
export WINEPREFIX="$dir/wineprefix"
if [ "${1:-}" = "--prefix" ]; then
  WINEPREFIX=$(realpath -m "$2")
  shift 2
fi
export WINEARCH=$arch
export WINEDEBUG=-all
# No Mono or Gecko install dialogs in a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
loader=$(arch_loader "$arch")
# Wine starts further programs of the session with this loader.
export WINELOADER=$loader
export PATH="$welcome_root/scripts/shim:$PATH"

fresh=0
if [ "${1:-}" = "--fresh" ]; then fresh=1; shift; fi

# A prefix as the lines below lay it out: it depends on Wine and on them, not on the sources.
lay_out_prefix() {
  wine wineboot --init >/dev/null 2>&1
  # D: is a CD-ROM drive, with no disc until a test puts an installation medium's files in its
  # folder, cd/ in the prefix (a relative link, so that a copy of the prefix has a drive of its
  # own). The mount manager reads a drive's type when it starts: the next start, after the wait.
  ln -sfn ../cd "$WINEPREFIX/dosdevices/d:"
  wine reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f >/dev/null 2>&1
  wineserver -w
  # Debian's Wine does not find its own fonts (Marlett for the frame's buttons, MS Sans Serif)
  # where fonts-wine puts them; the prefix's font folder is always searched.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # With no window manager, managed windows make Wine wait about 2 s on each hide.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # The tests expect one thousand grouped as "1,000", as an English locale shows it; Wine takes
  # the separator from the Unix locale, so another machine's would show "1.000" or "1 000".
  wine reg add 'HKCU\Control Panel\International' /v sThousand /d , /f >/dev/null 2>&1
  # The faces the program names, which Windows has and Wine does not, drawn with Debian's own:
  # the front window's lettering with the fonts its artwork was drawn with, Chinese, Japanese and
  # Korean with fonts that have their letters.
  local face
  for face in 'Verdana=DejaVu Sans' 'Century Gothic=URW Gothic' 'Microsoft YaHei UI=WenQuanYi Micro Hei' \
    'Microsoft YaHei=WenQuanYi Micro Hei' 'Microsoft JhengHei UI=WenQuanYi Micro Hei' \
    'Microsoft JhengHei=WenQuanYi Micro Hei' 'Yu Gothic UI=IPAGothic' 'Meiryo UI=IPAGothic' \
    'Malgun Gothic=NanumGothic'; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /d "${face#*=}" /f >/dev/null 2>&1
  done
  # The system's own texts (captions, message boxes) in those languages: Windows links its UI fonts
  # to fonts with their letters; Wine's UI font is linked to Debian's.
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
    /usr/share/fonts/truetype/nanum/NanumGothic.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  for face in Tahoma 'Tahoma Bold' 'MS Shell Dlg' 'MS Sans Serif' 'Microsoft Sans Serif'; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" /t REG_MULTI_SZ \
      /d 'wqy-microhei.ttc,WenQuanYi Micro Hei\0ipag.ttf,IPAGothic\0NanumGothic.ttf,NanumGothic' /f >/dev/null 2>&1
  done
  # Its registry is written when its server ends.
  wineserver -w
}

if [ $fresh = 1 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  # A test leaves the CD drive's files read-only, as a CD gives them.
  [ ! -d "$WINEPREFIX/cd" ] || chmod -R u+w "$WINEPREFIX/cd"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Laying a prefix out starts a dozen Wine programs, each slow to start through qemu-user: each is
  # laid out once for a Wine and the code above, kept beside the compiler's cache, and copied from
  # there by every clone.
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/welcome/wineprefix-$arch-$({ /usr/lib/wine/wine64 --version &&
    sha256sum /usr/share/wine/wine.inf && declare -f lay_out_prefix; } | sha256sum | cut -c1-16)
  if [ -f "$cache/system.reg" ]; then
    cp -a "$cache" "$WINEPREFIX"
  else
    lay_out_prefix
    # Copied beside it and renamed, so that runs side by side never take half of one.
    mkdir -p "$(dirname "$cache")"
    kept=$(mktemp -d "$cache.XXXXXX")
    cp -a "$WINEPREFIX/." "$kept" && chmod --reference="$WINEPREFIX" "$kept" && mv -T "$kept" "$cache" 2>/dev/null ||
      rm -rf "$kept"
  fi
fi
# --fresh alone only lays the prefix out.
[ $# -gt 0 ] || exit 0

# A session starts with the build's test medium in D:, where the build has one: Wine reads the
# drive's label only when its server starts.
media=("$dir"/windows-tests/medium/*.iso)
if [ -f "${media[0]}" ]; then bash "$welcome_root/tests/release/cd_drive.sh" "$dir" || exit 1; fi

# One server for the whole command. A server that a wine command starts ends as soon as its last
# program has (Debian's starts with -p0), and a program that connects just then loses its
# connection. -p only holds a server it starts itself, so the one left by the lines above must end
# first.
timeout 10 wineserver -w
wineserver -p
# Wine reads the scale when a program starts; set every time, so that no earlier one lingers.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${WELCOME_DPI:-96}" /f >/dev/null 2>&1
# Bring up Wine's own background processes now, so they do not inherit (and hold open) the
# output pipes of the command's first program.
wine cmd /c exit >/dev/null 2>&1
"$@"
status=$?
wineserver -k
exit $status
