# cmake -DSOURCE=<UTF-8 text> -DTARGET=<file> -P WindowsText.cmake
# Writes the text as Windows' own editors expect it: UTF-8 with a byte order
# mark, lines ended by CR LF.
file(READ "${SOURCE}" text)
string(ASCII 239 187 191 bom)
string(REGEX REPLACE "^${bom}" "" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TARGET}" "${bom}${text}")
