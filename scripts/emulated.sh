#!/usr/bin/env bash
# Runs a command in which the kernel hands every 32-bit x86 program to qemu-user (qemu-i386), for
# machines whose kernel runs no 32-bit code. Nothing of the machine changes: the registration is
# private to a user and mount namespace of the command's own (binfmt_misc in a user namespace:
# Linux 6.7 and later), in which every uid and gid is mapped to itself, so that root stays root
# and a second Unix user stays that user. Needs root and qemu-i386 (scripts/setup.sh).
# Usage: emulated.sh COMMAND...
set -euo pipefail
qemu=/usr/bin/qemu-i386

if [ "${1:-}" = --inside ]; then
  shift
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # An i386 ELF executable or shared object, as qemu's own registration matches it. F: the kernel
  # opens the emulator now, so that it is found whatever the program's own root and mounts.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":welcome-i386:M::$magic:$mask:$qemu:F" >/proc/sys/fs/binfmt_misc/register
  export WELCOME_EMULATED_I386=1
  exec "$@"
fi

[ -x "$qemu" ] || { echo "emulated.sh: $qemu is missing (scripts/setup.sh installs it)" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "emulated.sh: needs root, to map every user into the namespace" >&2; exit 1; }
handshake=$(mktemp -d)
trap 'rm -rf "$handshake"' EXIT
mkfifo "$handshake/ready" "$handshake/mapped"
# Opened both ways, neither open waits for the other side, and a child that never starts is not
# waited for.
exec 3<>"$handshake/ready" 4<>"$handshake/mapped"
# The child maps nobody itself: it says when it is in its namespaces, and waits for the maps,
# which only a process outside may write for every id.
unshare --user --mount bash -c 'echo >"$1"; read -r _ <"$2"; shift 2; exec "$@"' \
  map "$handshake/ready" "$handshake/mapped" bash "$0" --inside "$@" &
child=$!
status=0
while kill -0 "$child" 2>/dev/null; do
  if read -r -t 1 _ <&3; then
    echo "0 0 4294967295" >"/proc/$child/uid_map"
    echo "0 0 4294967295" >"/proc/$child/gid_map"
    break
  fi
done
echo >&4

wait "$child" || status=$?
exit $status
