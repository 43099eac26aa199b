@echo off
rem Fills the staging folder that the driver installation runs from, with the files
rem beside this script, wherever the package was started from.
if not exist "C:\dsl_tmp" mkdir "C:\dsl_tmp"
copy /y "%~dp0driver\*.*" "C:\dsl_tmp\" >nul
