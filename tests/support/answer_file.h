#pragma once
// What every answer file holds, byte by byte, as the setup program reads it: tests expect these
// literals, not what the program's own writer makes.
#include <string>

namespace answer_file {

// Lines 1 to 28, the same for every kind.
inline const std::string kHead = "[Startup]\r\n"
                                 "EnableLangDlg=N\r\n"
                                 "AppName=Veltara Quarlo-5 USB ADSL Modem\r\n"
                                 "CompanyName=Veltara\r\n"
                                 "HomePage=\"http://www.veltara.com\"\r\n"
                                 "[Languages]\r\n"
                                 "Default=0x0009\r\n"
                                 "count=11\r\n"
                                 "key0=0x0804\r\n"
                                 "key1=0x0404\r\n"
                                 "key2=0x0013\r\n"
                                 "key3=0x0009\r\n"
                                 "key4=0x040c\r\n"
                                 "key5=0x0007\r\n"
                                 "key6=0x0010\r\n"
                                 "key7=0x0011\r\n"
                                 "key8=0x0012\r\n"
                                 "key9=0x0816\r\n"
                                 "key10=0x000a\r\n"
                                 "[SetupInfo]\r\n"
                                 "ChangeINFFile=0\r\n"
                                 "InstallDSLTest=0\r\n"
                                 "SupportPPPoECounter=0\r\n"
                                 "SupportSerialNumber=0\r\n"
                                 "OAMReplyOptns=0\r\n"
                                 "RemindInstall=0\r\n"
                                 "MaxDataRate=1000\r\n"
                                 "InChannel=2\r\n";

} // namespace answer_file
