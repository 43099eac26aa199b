#pragma once
// The demo forms' texts, in their own string table (demo.rc), clear of the program's ids.
#define IDS_DEMO_CAPTION 9000
#define IDS_DEMO_LABEL 9001
#define IDS_DEMO_THROW 9002
#define IDS_DEMO_THROW_HINT 9003
#define IDS_DEMO_QUIT 9004
#define IDS_DEMO_BROKEN 9005
#define IDS_DEMO_MADE_FIRST 9006
#define IDS_DEMO_PROBE 9007
#define IDS_DEMO_NEXT 9008
#define IDS_DEMO_PLAIN_LABEL 9009
