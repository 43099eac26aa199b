#!/usr/bin/env bash
# Lays out a small vendor package, as WELCOME_PACKAGE_DIR names one: a copy script and a driver
# folder of its own, with the build's stand-in setup program as driver\install.exe, the tests'
# stand-in for an outside program as the reader's installer, and no user's guide, so that the demo
# package's fills in.
# Usage: vendor_package.sh BUILD_DIR DIR
set -euo pipefail
mkdir -p "$2/driver"
cp "$1/package/driver/install.exe" "$2/driver/"
cp "$1/tests/stub.exe" "$2/readerkit.exe"
printf '; The vendor'"'"'s driver for the Quarlo-5\r\n[Version]\r\nSignature="$Windows NT$"\r\n' >"$2/driver/modemport.inf"
printf '%s\r\n' '@echo off' 'rem The vendor'"'"'s copy script: its driver folder into the staging folder.' \
  'if not exist "C:\dsl_tmp" mkdir "C:\dsl_tmp"' 'copy /y "%~dp0driver\*.*" "C:\dsl_tmp\" >nul' >"$2/fillstage.bat"
