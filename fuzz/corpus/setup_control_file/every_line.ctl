Sysopfirst Norvel
SysopLast Quillan
BBSName Zenkor Class BBS
Pausecode @P@
MONO
BBSTYPE QUICK
Comport 2
Fossil
SYSSEC 100
Xfossil
LOCKBAUD 38400
PORT1 02E8 4
;port2
PORT3 03E8 4
;port4
Maxtime 60
Status ON
Statfore 14
Statback 4
Color1
BULLETIN C:\B.TXT
BULLANSI C:\B.ANS
BULLERIP C:\B.RIP
EXTRA E:\
