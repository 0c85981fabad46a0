bbsname The SYSOPLAST BBS Lounge
status on 
;MONO
 MONO
EXTRASSYSSEC 9
