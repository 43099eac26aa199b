#pragma once
// The ids of the texts a person reads, for the code and for the string tables (texts/*.rc), which
// the resource compiler reads too: plain numbers only.

// The windows: captions, labels, buttons and hints.
#define IDS_APPLICATION_CAPTION 100
#define IDS_LAN_CAPTION 101
#define IDS_PPPOA_CAPTION 102
#define IDS_PPPOE_CAPTION 103
#define IDS_DRIVER_INSTALL 104
#define IDS_ACROBAT_READER 105
#define IDS_USERS_GUIDE 106
#define IDS_EXIT 107
#define IDS_HINT_INSTALL_DRIVER 108
#define IDS_HINT_INSTALL_READER 109
#define IDS_HINT_USERS_GUIDE 110
#define IDS_HINT_QUIT 111
#define IDS_DRIVER_TYPE_SELECTION 112
#define IDS_SELECT_DRIVER_TYPE 113
#define IDS_LAN 114
#define IDS_PPPOA 115
#define IDS_PPPOE 116
#define IDS_CANCEL 117
#define IDS_HINT_INSTALL_LAN 118
#define IDS_HINT_INSTALL_PPPOA 119
#define IDS_HINT_INSTALL_PPPOE 120
#define IDS_HINT_EXIT_APPLICATION 121
#define IDS_CONFIG_VPI_VCI_ENCAPSULATION 122
#define IDS_CONFIG_VPI_VCI 123
#define IDS_VPI_LABEL_SPACED 124
#define IDS_VPI_LABEL 125
#define IDS_VCI_LABEL 126
#define IDS_VCI_LABEL_SPACED 127
#define IDS_ENCAPSULATION_LABEL 128
#define IDS_NEXT 129
#define IDS_HINT_NEXT 130
#define IDS_PREPARING 131
// The front window's other words, drawn over its picture.
#define IDS_MAKER 140
#define IDS_PRODUCT 141
#define IDS_WELCOME 142
#define IDS_WELCOME_LINE 143
#define IDS_INSTALLATION_PACKAGE 144

// The front window's messages.
#define IDS_READER_INSTALLED 200
#define IDS_READER_FIRST 201
#define IDS_READER_QUESTION 202
#define IDS_READER_QUESTION_CAPTION 203
#define IDS_NOT_SHIPPED 204
#define IDS_GUIDE_AGAIN 205
#define IDS_TWO_SENTENCES 206
#define IDS_INSTALL_AGAIN 207

// The installation's messages.
#define IDS_PREPARING_MESSAGE 300
#define IDS_ANOTHER_COPY 301
#define IDS_ANOTHER_USERS_COPY 302
#define IDS_LOG_FOOTNOTE 303
#define IDS_UNEXPECTED_ERROR 304
#define IDS_FATAL_EXCEPTION 305
#define IDS_FATAL_UNCAUGHT 306
#define IDS_REMOVE_OTHER_ACCOUNTS_FOLDER 307

// What failed: "Could not %1:" and the system's reason.
#define IDS_COULD_NOT 1000
