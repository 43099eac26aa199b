#!/usr/bin/env bash
# Runs a command against the project's private Wine prefix, with one wineserver for the whole
# command, stopped at the end. Usage: wine-session.sh [--fresh] COMMAND...
# --fresh lays the prefix out anew first. Needs a display ($DISPLAY).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WELCOME_BUILD_DIR:-$root/build}/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko install dialogs in a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

fresh=0
if [ "${1:-}" = "--fresh" ]; then fresh=1; shift; fi

if [ $fresh = 1 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
  # Debian's Wine does not find its own fonts (Marlett for the frame's buttons, MS Sans Serif)
  # where fonts-wine puts them; the prefix's font folder is always searched.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # With no window manager, managed windows make Wine wait about 2 s on each hide.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\International' /v sThousand /d , /f >/dev/null 2>&1
fi

wineserver -p
# Bring up Wine's own background processes now, so they do not inherit (and hold open) the
# output pipes of the command's first program.
wine cmd /c exit >/dev/null 2>&1
"$@"
status=$?
timeout 5 wineserver -w || wineserver -k
exit $status
