; parlour control file (sample)
Sysopfirst Norvel
SysopLast Quillan
BBSName Zenkor Class BBS
;MONO
BBSTYPE DOOR32
SYSSEC 100
LOCKBAUD 
;port1
;port2
;port3
;port4
Maxtime 120
Status ON
;Statfore
;Statback
;Color1
; the shared chat directory; must end in / or \
EXTRA /dev/shm/parlour/
