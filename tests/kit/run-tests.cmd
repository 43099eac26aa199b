@echo off
rem Runs every test of this kit, or of the test programs named (app_test.exe ...), one line a
rem test; exits non-zero when any failed or none ran.
rem See "Testing on Windows" in the project's README.
"%~dp0runner.exe" %*
exit /b %errorlevel%
