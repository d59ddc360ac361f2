// The ladder flavour's LCD texts: 253 rows in six languages, in the module's
// own character codes (bytes above 0x7E are LCD glyphs; rows 108-143 are the
// rung pictures of the parameter screens).
#include "LadderPanel.h"

#include "Firmware.h"
#include "PanelScreens.h"

namespace quarn::sim::ladder {

namespace {

// One array per language, in the
// order English, French, German, Italian, Spanish, Portuguese.
constexpr std::string_view kLdTexts0[253] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("INPUTS-OUTPUTS", 14), // 6
    std::string_view("PROGRAMMING", 11), // 7
    std::string_view("MONITORING", 10), // 8
    std::string_view("PARAMETER", 9), // 9
    std::string_view("VIEW", 4), // 10
    std::string_view("RUN / STOP", 10), // 11
    std::string_view("CONFIGURATION", 13), // 12
    std::string_view("TRANSFER", 8), // 13
    std::string_view("VERSION", 7), // 14
    std::string_view("FAULT", 5), // 15
    std::string_view("PASSWORD", 8), // 16
    std::string_view("LANGUAGE", 8), // 17
    std::string_view("FILTER", 6), // 18
    std::string_view("Zx KEYS", 7), // 19
    std::string_view("RESPONSE TIME", 13), // 20
    std::string_view("CHANGE D/H", 10), // 21
    std::string_view("CHANGE SUMM/WINT", 16), // 22
    std::string_view("CYCLE & WATCHDOG", 16), // 23
    std::string_view("CYCLE", 5), // 24
    std::string_view("WATCHDOG", 8), // 25
    std::string_view("MODULE", 6), // 26
    std::string_view("MEMORY", 6), // 27
    std::string_view(">", 1), // 28
    std::string_view("HARDWARE", 8), // 29
    std::string_view("FIRMWARE", 8), // 30
    std::string_view("LD FUNC.", 8), // 31
    std::string_view("CONFIRM CHANGES \077", 17), // 32
    std::string_view("PROG.", 5), // 33
    std::string_view("YES", 3), // 34
    std::string_view("NO", 2), // 35
    std::string_view("CAL", 3), // 36
    std::string_view("secs/WK", 7), // 37
    std::string_view("NO", 2), // 38
    std::string_view("EUROPE", 6), // 39
    std::string_view("GB", 2), // 40
    std::string_view("USA", 3), // 41
    std::string_view("OTHER ZONE", 10), // 42
    std::string_view("SUMMER", 6), // 43
    std::string_view("WINTER", 6), // 44
    std::string_view("M:", 2), // 45
    std::string_view("S:", 2), // 46
    std::string_view("ERROR", 5), // 47
    std::string_view("NO MEMORY", 9), // 48
    std::string_view("FOR SAVE", 8), // 49
    std::string_view("CONFIG INCOMPAT", 15), // 50
    std::string_view("RUN", 3), // 51
    std::string_view("STOP", 4), // 52
    std::string_view("MON", 3), // 53
    std::string_view("TUE", 3), // 54
    std::string_view("WED", 3), // 55
    std::string_view("THU", 3), // 56
    std::string_view("FRI", 3), // 57
    std::string_view("SAT", 3), // 58
    std::string_view("SUN", 3), // 59
    std::string_view("SLOW", 4), // 60
    std::string_view("FAST", 4), // 61
    std::string_view("COUNTER", 7), // 62
    std::string_view("QUARN", 5), // 63
    std::string_view("INACTIVE", 8), // 64
    std::string_view("ALARM", 5), // 65
    std::string_view("ERROR", 5), // 66
    std::string_view("OFF", 3), // 67
    std::string_view("ON", 2), // 68
    std::string_view("JAN", 3), // 69
    std::string_view("FEB", 3), // 70
    std::string_view("MAR", 3), // 71
    std::string_view("APR", 3), // 72
    std::string_view("MAY", 3), // 73
    std::string_view("JUN", 3), // 74
    std::string_view("JUL", 3), // 75
    std::string_view("AUG", 3), // 76
    std::string_view("SEP", 3), // 77
    std::string_view("OCT", 3), // 78
    std::string_view("NOV", 3), // 79
    std::string_view("DEC", 3), // 80
    std::string_view("MINUTES", 7), // 81
    std::string_view("ENTER", 5), // 82
    std::string_view("CLEAR PROG", 10), // 83
    std::string_view("CLEAR", 5), // 84
    std::string_view("MISSING", 7), // 85
    std::string_view("EXT", 3), // 86
    std::string_view("OK", 2), // 87
    std::string_view("Zx = KEYS\077", 10), // 88
    std::string_view("NO PARAMETER", 12), // 89
    std::string_view("TIMER", 5), // 90
    std::string_view("W:", 2), // 91
    std::string_view("D:", 2), // 92
    std::string_view("TO", 2), // 93
    std::string_view("FROM", 4), // 94
    std::string_view("NO", 2), // 95
    std::string_view("D/W", 3), // 96
    std::string_view("D/M", 3), // 97
    std::string_view("BEG", 3), // 98
    std::string_view("END", 3), // 99
    std::string_view("ANALOG", 6), // 100
    std::string_view("AUX COIL", 8), // 101
    std::string_view("DISCR OUTPUT", 12), // 102
    std::string_view("s", 1), // 103
    std::string_view("S", 1), // 104
    std::string_view("M:S", 3), // 105
    std::string_view("H:M", 3), // 106
    std::string_view("H", 1), // 107
    std::string_view("\304\301\303\303\303\303L\304", 8), // 108
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 109
    std::string_view("\304\023\022\303\303\303L\304", 8), // 110
    std::string_view("\304L\304\304\304\304\304\304", 8), // 111
    std::string_view("\304\304\304\304\304\304L\304", 8), // 112
    std::string_view("\304\304\023\022\303\303L\304", 8), // 113
    std::string_view("\304\301\303\303\303L\304\304", 8), // 114
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 115
    std::string_view("\304\301\303\303\303\024L\304", 8), // 116
    std::string_view("\304L\304\304\304\304\304\304", 8), // 117
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 118
    std::string_view("\304\025L\304\304\304\304\304", 8), // 119
    std::string_view("\304\301L\304\304\304\304\304", 8), // 120
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 121
    std::string_view("\304\304\025L\304\304\304\304", 8), // 122
    std::string_view("\304\301\303\303\303L\304\304", 8), // 123
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 124
    std::string_view("\304\025L\301L\301L\304", 8), // 125
    std::string_view("\304L\304\304\304\304\304\304", 8), // 126
    std::string_view("\304\304\304\304\304\304L\304", 8), // 127
    std::string_view("\304\025L\301L\301L\304", 8), // 128
    std::string_view("\304\274L\304\275\303L\304", 8), // 129
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 130
    std::string_view("\304\304\304\304\301\303\303L", 8), // 131
    std::string_view("\304\301\303\303L\304\304\304", 8), // 132
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 133
    std::string_view("\304\005\303\303\006\303L\304", 8), // 134
    std::string_view("\304\301\303\303\303\303L\304", 8), // 135
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 136
    std::string_view("\304\301L\301L\301L\301", 8), // 137
    std::string_view("\304L\304\304\304\304\304\304", 8), // 138
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 139
    std::string_view("\304\301L\301L\301L\301", 8), // 140
    std::string_view("\304L\304L\304L\304L\304\304", 10), // 141
    std::string_view("\304\304\304\304\304\304\304\304\304\304", 10), // 142
    std::string_view("\304\304\304\304\304\304\304\301L\304", 10), // 143
    std::string_view("\212", 1), // 144
    std::string_view("\213", 1), // 145
    std::string_view("/", 1), // 146
    std::string_view(">>>", 3), // 147
    std::string_view("N=", 2), // 148
    std::string_view("T", 1), // 149
    std::string_view("t", 1), // 150
    std::string_view("I", 1), // 151
    std::string_view("i", 1), // 152
    std::string_view("C", 1), // 153
    std::string_view("c", 1), // 154
    std::string_view("A", 1), // 155
    std::string_view("a", 1), // 156
    std::string_view("C", 1), // 157
    std::string_view("B", 1), // 158
    std::string_view("W", 1), // 159
    std::string_view("D", 1), // 160
    std::string_view("d", 1), // 161
    std::string_view("T", 1), // 162
    std::string_view("AC", 2), // 163
    std::string_view("L", 1), // 164
    std::string_view("I", 1), // 165
    std::string_view("R=", 2), // 166
    std::string_view("H=", 2), // 167
    std::string_view("  ", 2), // 168
    std::string_view("x1>x2", 5), // 169
    std::string_view("x1\215x2", 5), // 170
    std::string_view("x1=x2", 5), // 171
    std::string_view("x1\001x2", 5), // 172
    std::string_view("x1\216x2", 5), // 173
    std::string_view("x1<x2", 5), // 174
    std::string_view("x1-H\216x2\216x1+H", 12), // 175
    std::string_view("\255", 1), // 176
    std::string_view("\007", 1), // 177
    std::string_view("\000", 1), // 178
    std::string_view("V=", 2), // 179
    std::string_view("t=", 2), // 180
    std::string_view("VA=", 3), // 181
    std::string_view("   ", 3), // 182
    std::string_view("VB=", 3), // 183
    std::string_view("R", 1), // 184
    std::string_view("Ib", 2), // 185
    std::string_view("Ic", 2), // 186
    std::string_view("Id", 2), // 187
    std::string_view("Ie", 2), // 188
    std::string_view("If", 2), // 189
    std::string_view("Ig", 2), // 190
    std::string_view("x1=", 3), // 191
    std::string_view("x2=", 3), // 192
    std::string_view("=", 1), // 193
    std::string_view("A", 1), // 194
    std::string_view("B", 1), // 195
    std::string_view("C", 1), // 196
    std::string_view("D", 1), // 197
    std::string_view(":", 1), // 198
    std::string_view("t=", 2), // 199
    std::string_view("A=", 2), // 200
    std::string_view("B=", 2), // 201
    std::string_view("\077", 1), // 202
    std::string_view(".", 1), // 203
    std::string_view("C", 1), // 204
    std::string_view("T", 1), // 205
    std::string_view("R", 1), // 206
    std::string_view("T", 1), // 207
    std::string_view("T:", 2), // 208
    std::string_view("0", 1), // 209
    std::string_view("1", 1), // 210
    std::string_view("2", 1), // 211
    std::string_view("3", 1), // 212
    std::string_view("4", 1), // 213
    std::string_view("5", 1), // 214
    std::string_view("6", 1), // 215
    std::string_view("7", 1), // 216
    std::string_view("8", 1), // 217
    std::string_view("9", 1), // 218
    std::string_view("-", 1), // 219
    std::string_view("DC\336", 3), // 220
    std::string_view("P= ", 3), // 221
    std::string_view("LD", 2), // 222
    std::string_view("SETPOINT=", 9), // 223
    std::string_view("PULSE=", 6), // 224
    std::string_view("I=", 2), // 225
    std::string_view("UNIQUE", 6), // 226
    std::string_view("REPETITIVE", 10), // 227
    std::string_view("WIRE     =", 10), // 228
    std::string_view("FORMAT   =", 10), // 229
    std::string_view("BAUDS    =", 10), // 230
    std::string_view("PARITY   =", 10), // 231
    std::string_view("ADDRESS  =", 10), // 232
    std::string_view("2", 1), // 233
    std::string_view("4", 1), // 234
    std::string_view("RTU", 3), // 235
    std::string_view("ASCII", 5), // 236
    std::string_view("NO", 2), // 237
    std::string_view("EVEN", 4), // 238
    std::string_view("ODD", 3), // 239
    std::string_view("1200", 4), // 240
    std::string_view("2400", 4), // 241
    std::string_view("4800", 4), // 242
    std::string_view("9600", 4), // 243
    std::string_view("19200", 5), // 244
    std::string_view("28800", 5), // 245
    std::string_view("38400", 5), // 246
    std::string_view("57600", 5), // 247
    std::string_view("INIT. MODBUS", 12), // 248
    std::string_view("FAST COUNT", 10), // 249
    std::string_view("x10mS", 5), // 250
    std::string_view("V", 1), // 251
    std::string_view("SHIFT + OK = EXIT", 17), // 252
};

// Row numbers are the link between the languages: row n must carry the same message in each of the
// six arrays, because callers pass only a row and the language is chosen separately. Row 34, for
// example, is YES in kLdTexts0, OUI here and JA in kLdTexts2. An entry dropped in the middle still
// compiles; the later texts all move up one row and row 252 becomes an empty view. One entry too
// many is a compile error. The trailing row numbers are plain comments, so they have to be kept in
// step by hand.
constexpr std::string_view kLdTexts1[253] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("ENTREES-SORTIES", 15), // 6
    std::string_view("PROGRAMMATION", 13), // 7
    std::string_view("MONITORING", 10), // 8
    std::string_view("PARAMETRE", 9), // 9
    std::string_view("VISUALISATION", 13), // 10
    std::string_view("RUN / STOP", 10), // 11
    std::string_view("CONFIGURATION", 13), // 12
    std::string_view("TRANSFERT", 9), // 13
    std::string_view("VERSION", 7), // 14
    std::string_view("DEFAUT", 6), // 15
    std::string_view("MOT DE PASSE", 12), // 16
    std::string_view("LANGUE", 6), // 17
    std::string_view("FILTRE", 6), // 18
    std::string_view("Zx TOUCHES", 10), // 19
    std::string_view("REMANENCE", 9), // 20
    std::string_view("CHANGER J/H", 11), // 21
    std::string_view("CHANGER ETE/HIV", 15), // 22
    std::string_view("CYCLE & WATCHDOG", 16), // 23
    std::string_view("CYCLE =", 7), // 24
    std::string_view("WATCHDOG", 8), // 25
    std::string_view("MODULE", 6), // 26
    std::string_view("MEMOIRE", 7), // 27
    std::string_view(">", 1), // 28
    std::string_view("MATERIEL", 8), // 29
    std::string_view("FIRMWARE", 8), // 30
    std::string_view("FONC. LD", 8), // 31
    std::string_view("VALIDER MODIF. \077", 16), // 32
    std::string_view("PROG.", 5), // 33
    std::string_view("OUI", 3), // 34
    std::string_view("NON", 3), // 35
    std::string_view("CAL", 3), // 36
    std::string_view("s/SEM", 5), // 37
    std::string_view("NON", 3), // 38
    std::string_view("EUROPE", 6), // 39
    std::string_view("GB", 2), // 40
    std::string_view("USA", 3), // 41
    std::string_view("AUTRE ZONE", 10), // 42
    std::string_view("ETE", 3), // 43
    std::string_view("HIVER", 5), // 44
    std::string_view("M:", 2), // 45
    std::string_view("D:", 2), // 46
    std::string_view("ERREUR", 6), // 47
    std::string_view("PAS DE MEMOIRE", 14), // 48
    std::string_view("DE SAUVEGARDE", 13), // 49
    std::string_view("CONFIG INCOMPAT", 15), // 50
    std::string_view("RUN", 3), // 51
    std::string_view("STOP", 4), // 52
    std::string_view("LUN", 3), // 53
    std::string_view("MAR", 3), // 54
    std::string_view("MER", 3), // 55
    std::string_view("JEU", 3), // 56
    std::string_view("VEN", 3), // 57
    std::string_view("SAM", 3), // 58
    std::string_view("DIM", 3), // 59
    std::string_view("LENT", 4), // 60
    std::string_view("RAPIDE", 6), // 61
    std::string_view("COMPTEUR", 8), // 62
    std::string_view("QUARN", 5), // 63
    std::string_view("INACTIF", 7), // 64
    std::string_view("ALARME", 6), // 65
    std::string_view("ERREUR", 6), // 66
    std::string_view("OFF", 3), // 67
    std::string_view("ON", 2), // 68
    std::string_view("JAN", 3), // 69
    std::string_view("FEV", 3), // 70
    std::string_view("MAR", 3), // 71
    std::string_view("AVR", 3), // 72
    std::string_view("MAI", 3), // 73
    std::string_view("JUI", 3), // 74
    std::string_view("JUL", 3), // 75
    std::string_view("AOU", 3), // 76
    std::string_view("SEP", 3), // 77
    std::string_view("OCT", 3), // 78
    std::string_view("NOV", 3), // 79
    std::string_view("DEC", 3), // 80
    std::string_view("MINUTES", 7), // 81
    std::string_view("ENTRER", 6), // 82
    std::string_view("EFFACER PROG", 12), // 83
    std::string_view("EFFACER", 7), // 84
    std::string_view("ABSENT", 6), // 85
    std::string_view("EXT", 3), // 86
    std::string_view("OK", 2), // 87
    std::string_view("Zx = TOUCHES \077", 14), // 88
    std::string_view("PAS DE PARAMETRE", 16), // 89
    std::string_view("TIMER", 5), // 90
    std::string_view("S:", 2), // 91
    std::string_view("J:", 2), // 92
    std::string_view("TO", 2), // 93
    std::string_view("FROM", 4), // 94
    std::string_view("NO", 2), // 95
    std::string_view("J/S", 3), // 96
    std::string_view("J/M", 3), // 97
    std::string_view("DEB", 3), // 98
    std::string_view("FIN", 3), // 99
    std::string_view("ANALOGIQUE", 10), // 100
    std::string_view("BOBINE AUX", 10), // 101
    std::string_view("SORTIE TOR", 10), // 102
    std::string_view("s", 1), // 103
    std::string_view("S", 1), // 104
    std::string_view("M:S", 3), // 105
    std::string_view("H:M", 3), // 106
    std::string_view("H", 1), // 107
    std::string_view("\304\301\303\303\303\303L\304", 8), // 108
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 109
    std::string_view("\304\023\022\303\303\303L\304", 8), // 110
    std::string_view("\304L\304\304\304\304\304\304", 8), // 111
    std::string_view("\304\304\304\304\304\304L\304", 8), // 112
    std::string_view("\304\304\023\022\303\303L\304", 8), // 113
    std::string_view("\304\301\303\303\303L\304\304", 8), // 114
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 115
    std::string_view("\304\301\303\303\303\024L\304", 8), // 116
    std::string_view("\304L\304\304\304\304\304\304", 8), // 117
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 118
    std::string_view("\304\025L\304\304\304\304\304", 8), // 119
    std::string_view("\304\301L\304\304\304\304\304", 8), // 120
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 121
    std::string_view("\304\304\025L\304\304\304\304", 8), // 122
    std::string_view("\304\301\303\303\303L\304\304", 8), // 123
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 124
    std::string_view("\304\025L\301L\301L\304", 8), // 125
    std::string_view("\304L\304\304\304\304\304\304", 8), // 126
    std::string_view("\304\304\304\304\304\304L\304", 8), // 127
    std::string_view("\304\025L\301L\301L\304", 8), // 128
    std::string_view("\304\274L\304\275\303L\304", 8), // 129
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 130
    std::string_view("\304\304\304\304\301\303\303L", 8), // 131
    std::string_view("\304\301\303\303L\304\304\304", 8), // 132
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 133
    std::string_view("\304\005\303\303\006\303L\304", 8), // 134
    std::string_view("\304\301\303\303\303\303L\304", 8), // 135
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 136
    std::string_view("\304\301L\301L\301L\301", 8), // 137
    std::string_view("\304L\304\304\304\304\304\304", 8), // 138
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 139
    std::string_view("\304\301L\301L\301L\301", 8), // 140
    std::string_view("\304L\304L\304L\304L\304\304", 10), // 141
    std::string_view("\304\304\304\304\304\304\304\304\304\304", 10), // 142
    std::string_view("\304\304\304\304\304\304\304\301L\304", 10), // 143
    std::string_view("\212", 1), // 144
    std::string_view("\213", 1), // 145
    std::string_view("/", 1), // 146
    std::string_view(">>>", 3), // 147
    std::string_view("N=", 2), // 148
    std::string_view("T", 1), // 149
    std::string_view("t", 1), // 150
    std::string_view("I", 1), // 151
    std::string_view("i", 1), // 152
    std::string_view("C", 1), // 153
    std::string_view("c", 1), // 154
    std::string_view("A", 1), // 155
    std::string_view("a", 1), // 156
    std::string_view("C", 1), // 157
    std::string_view("B", 1), // 158
    std::string_view("W", 1), // 159
    std::string_view("D", 1), // 160
    std::string_view("d", 1), // 161
    std::string_view("T", 1), // 162
    std::string_view("AC", 2), // 163
    std::string_view("L", 1), // 164
    std::string_view("I", 1), // 165
    std::string_view("R=", 2), // 166
    std::string_view("H=", 2), // 167
    std::string_view("  ", 2), // 168
    std::string_view("x1>x2", 5), // 169
    std::string_view("x1\215x2", 5), // 170
    std::string_view("x1=x2", 5), // 171
    std::string_view("x1\001x2", 5), // 172
    std::string_view("x1\216x2", 5), // 173
    std::string_view("x1<x2", 5), // 174
    std::string_view("x1-H\216x2\216x1+H", 12), // 175
    std::string_view("\255", 1), // 176
    std::string_view("\007", 1), // 177
    std::string_view("\000", 1), // 178
    std::string_view("V=", 2), // 179
    std::string_view("t=", 2), // 180
    std::string_view("VA=", 3), // 181
    std::string_view("   ", 3), // 182
    std::string_view("VB=", 3), // 183
    std::string_view("R", 1), // 184
    std::string_view("Ib", 2), // 185
    std::string_view("Ic", 2), // 186
    std::string_view("Id", 2), // 187
    std::string_view("Ie", 2), // 188
    std::string_view("If", 2), // 189
    std::string_view("Ig", 2), // 190
    std::string_view("x1=", 3), // 191
    std::string_view("x2=", 3), // 192
    std::string_view("=", 1), // 193
    std::string_view("A", 1), // 194
    std::string_view("B", 1), // 195
    std::string_view("C", 1), // 196
    std::string_view("D", 1), // 197
    std::string_view(":", 1), // 198
    std::string_view("t=", 2), // 199
    std::string_view("A=", 2), // 200
    std::string_view("B=", 2), // 201
    std::string_view("\077", 1), // 202
    std::string_view(".", 1), // 203
    std::string_view("C", 1), // 204
    std::string_view("T", 1), // 205
    std::string_view("R", 1), // 206
    std::string_view("T", 1), // 207
    std::string_view("T:", 2), // 208
    std::string_view("0", 1), // 209
    std::string_view("1", 1), // 210
    std::string_view("2", 1), // 211
    std::string_view("3", 1), // 212
    std::string_view("4", 1), // 213
    std::string_view("5", 1), // 214
    std::string_view("6", 1), // 215
    std::string_view("7", 1), // 216
    std::string_view("8", 1), // 217
    std::string_view("9", 1), // 218
    std::string_view("-", 1), // 219
    std::string_view("DC\336", 3), // 220
    std::string_view("P= ", 3), // 221
    std::string_view("LD", 2), // 222
    std::string_view("CONSIGNE=", 9), // 223
    std::string_view("IMPULSION=", 10), // 224
    std::string_view("I=", 2), // 225
    std::string_view("UNIQUE", 6), // 226
    std::string_view("REPETITIF", 9), // 227
    std::string_view("FILS     =", 10), // 228
    std::string_view("FORMAT   =", 10), // 229
    std::string_view("BAUDS    =", 10), // 230
    std::string_view("PARITE   =", 10), // 231
    std::string_view("ADRESSE  =", 10), // 232
    std::string_view("2", 1), // 233
    std::string_view("4", 1), // 234
    std::string_view("RTU", 3), // 235
    std::string_view("ASCII", 5), // 236
    std::string_view("AUCUNE", 6), // 237
    std::string_view("PAIRE", 5), // 238
    std::string_view("IMPAIRE", 7), // 239
    std::string_view("1200", 4), // 240
    std::string_view("2400", 4), // 241
    std::string_view("4800", 4), // 242
    std::string_view("9600", 4), // 243
    std::string_view("19200", 5), // 244
    std::string_view("28800", 5), // 245
    std::string_view("38400", 5), // 246
    std::string_view("57600", 5), // 247
    std::string_view("INIT. MODBUS", 12), // 248
    std::string_view("CPT RAPIDE", 10), // 249
    std::string_view("x10mS", 5), // 250
    std::string_view("V", 1), // 251
    std::string_view("SHIFT + OK = EXIT", 17), // 252
};

// German capitals with an umlaut use codes from the ASCII range: '[' stands for A umlaut, '^' for
// U umlaut and the backslash, written \134, for O umlaut. They are not typing slips, and a real
// umlaut typed in a UTF-8 source would take two bytes and upset the count beside it. Row 83 shows
// the counting: PROG is 4, the space 5, L 6, \134 7 and SCHEN brings it to 12. Row 48 ends in a
// hyphen because its word is finished by row 49, so the two must be translated together.
constexpr std::string_view kLdTexts2[253] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("EIN-/AUSG[NGE", 13), // 6
    std::string_view("PROGRAMMIERUNG", 14), // 7
    std::string_view("MONITORING", 10), // 8
    std::string_view("PARAMETER", 9), // 9
    std::string_view("ANZEIGE", 7), // 10
    std::string_view("RUN / STOP", 10), // 11
    std::string_view("KONFIGURATION", 13), // 12
    std::string_view("^BERTRAGUNG", 11), // 13
    std::string_view("VERSION", 7), // 14
    std::string_view("FEHLER", 6), // 15
    std::string_view("KENNWORT", 8), // 16
    std::string_view("SPRACHE", 7), // 17
    std::string_view("FILTER", 6), // 18
    std::string_view("Zx-TASTEN", 9), // 19
    std::string_view("REMANENZ", 8), // 20
    std::string_view("[NDERN T/H", 10), // 21
    std::string_view("[NDERN SOM/WIN", 14), // 22
    std::string_view("ZYKLUS & WATCHDOG", 17), // 23
    std::string_view("ZYKLUS", 6), // 24
    std::string_view("WATCHDOG", 8), // 25
    std::string_view("MODUL", 5), // 26
    std::string_view("SPEICHER", 8), // 27
    std::string_view(">", 1), // 28
    std::string_view("HARDWARE", 8), // 29
    std::string_view("FIRMWARE", 8), // 30
    std::string_view("FUNK.LD", 7), // 31
    std::string_view("[ND. BEST[TIGEN\077", 16), // 32
    std::string_view("PROG.", 5), // 33
    std::string_view("JA", 2), // 34
    std::string_view("NEIN", 4), // 35
    std::string_view("CAL", 3), // 36
    std::string_view("s/W", 3), // 37
    std::string_view("NEIN", 4), // 38
    std::string_view("EUROPA", 6), // 39
    std::string_view("GB", 2), // 40
    std::string_view("USA", 3), // 41
    std::string_view("ANDERE REGION", 13), // 42
    std::string_view("SOMMER", 6), // 43
    std::string_view("WINTER", 6), // 44
    std::string_view("M:", 2), // 45
    std::string_view("S:", 2), // 46
    std::string_view("FEHLER", 6), // 47
    std::string_view("KEIN PUFFER-", 12), // 48
    std::string_view("SPEICHER", 8), // 49
    std::string_view("KONFIG. INKOMP.", 15), // 50
    std::string_view("RUN", 3), // 51
    std::string_view("STOP", 4), // 52
    std::string_view("MON", 3), // 53
    std::string_view("DIE", 3), // 54
    std::string_view("MIT", 3), // 55
    std::string_view("DON", 3), // 56
    std::string_view("FRE", 3), // 57
    std::string_view("SAM", 3), // 58
    std::string_view("SON", 3), // 59
    std::string_view("LANGSAM", 7), // 60
    std::string_view("SCHNELL", 7), // 61
    std::string_view("Z[HLER", 6), // 62
    std::string_view("QUARN", 5), // 63
    std::string_view("INAKTIV", 7), // 64
    std::string_view("ALARM", 5), // 65
    std::string_view("FEHLER", 6), // 66
    std::string_view("OFF", 3), // 67
    std::string_view("ON", 2), // 68
    std::string_view("JAN", 3), // 69
    std::string_view("FEB", 3), // 70
    std::string_view("MAR", 3), // 71
    std::string_view("APR", 3), // 72
    std::string_view("MAI", 3), // 73
    std::string_view("JUN", 3), // 74
    std::string_view("JUL", 3), // 75
    std::string_view("AUG", 3), // 76
    std::string_view("SEP", 3), // 77
    std::string_view("OKT", 3), // 78
    std::string_view("NOV", 3), // 79
    std::string_view("DEZ", 3), // 80
    std::string_view("MINUTEN", 7), // 81
    std::string_view("EINGEBEN", 8), // 82
    std::string_view("PROG L\134SCHEN", 12), // 83
    std::string_view("L\134SCHEN", 7), // 84
    std::string_view("NICHT VORHANDEN", 15), // 85
    std::string_view("ERW", 3), // 86
    std::string_view("OK", 2), // 87
    std::string_view("Zx = TASTEN\077", 12), // 88
    std::string_view("KEIN PARAMETER", 14), // 89
    std::string_view("TIMER", 5), // 90
    std::string_view("W:", 2), // 91
    std::string_view("T:", 2), // 92
    std::string_view("TO", 2), // 93
    std::string_view("FROM", 4), // 94
    std::string_view("NO", 2), // 95
    std::string_view("T/W", 3), // 96
    std::string_view("T/M", 3), // 97
    std::string_view("ANF", 3), // 98
    std::string_view("END", 3), // 99
    std::string_view("ANALOG", 6), // 100
    std::string_view("HILFSSPULE", 10), // 101
    std::string_view("DIGITALAUSGAN", 13), // 102
    std::string_view("s", 1), // 103
    std::string_view("S", 1), // 104
    std::string_view("M:W", 3), // 105
    std::string_view("H:M", 3), // 106
    std::string_view("H", 1), // 107
    std::string_view("\304\301\303\303\303\303L\304", 8), // 108
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 109
    std::string_view("\304\023\022\303\303\303L\304", 8), // 110
    std::string_view("\304L\304\304\304\304\304\304", 8), // 111
    std::string_view("\304\304\304\304\304\304L\304", 8), // 112
    std::string_view("\304\304\023\022\303\303L\304", 8), // 113
    std::string_view("\304\301\303\303\303L\304\304", 8), // 114
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 115
    std::string_view("\304\301\303\303\303\024L\304", 8), // 116
    std::string_view("\304L\304\304\304\304\304\304", 8), // 117
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 118
    std::string_view("\304\025L\304\304\304\304\304", 8), // 119
    std::string_view("\304\301L\304\304\304\304\304", 8), // 120
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 121
    std::string_view("\304\304\025L\304\304\304\304", 8), // 122
    std::string_view("\304\301\303\303\303L\304\304", 8), // 123
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 124
    std::string_view("\304\025L\301L\301L\304", 8), // 125
    std::string_view("\304L\304\304\304\304\304\304", 8), // 126
    std::string_view("\304\304\304\304\304\304L\304", 8), // 127
    std::string_view("\304\025L\301L\301L\304", 8), // 128
    std::string_view("\304\274L\304\275\303L\304", 8), // 129
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 130
    std::string_view("\304\304\304\304\301\303\303L", 8), // 131
    std::string_view("\304\301\303\303L\304\304\304", 8), // 132
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 133
    std::string_view("\304\005\303\303\006\303L\304", 8), // 134
    std::string_view("\304\301\303\303\303\303L\304", 8), // 135
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 136
    std::string_view("\304\301L\301L\301L\301", 8), // 137
    std::string_view("\304L\304\304\304\304\304\304", 8), // 138
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 139
    std::string_view("\304\301L\301L\301L\301", 8), // 140
    std::string_view("\304L\304L\304L\304L\304\304", 10), // 141
    std::string_view("\304\304\304\304\304\304\304\304\304\304", 10), // 142
    std::string_view("\304\304\304\304\304\304\304\301L\304", 10), // 143
    std::string_view("\212", 1), // 144
    std::string_view("\213", 1), // 145
    std::string_view("/", 1), // 146
    std::string_view(">>>", 3), // 147
    std::string_view("N=", 2), // 148
    std::string_view("T", 1), // 149
    std::string_view("t", 1), // 150
    std::string_view("I", 1), // 151
    std::string_view("i", 1), // 152
    std::string_view("C", 1), // 153
    std::string_view("c", 1), // 154
    std::string_view("A", 1), // 155
    std::string_view("a", 1), // 156
    std::string_view("C", 1), // 157
    std::string_view("B", 1), // 158
    std::string_view("W", 1), // 159
    std::string_view("D", 1), // 160
    std::string_view("d", 1), // 161
    std::string_view("T", 1), // 162
    std::string_view("AC", 2), // 163
    std::string_view("L", 1), // 164
    std::string_view("I", 1), // 165
    std::string_view("R=", 2), // 166
    std::string_view("H=", 2), // 167
    std::string_view("  ", 2), // 168
    std::string_view("x1>x2", 5), // 169
    std::string_view("x1\215x2", 5), // 170
    std::string_view("x1=x2", 5), // 171
    std::string_view("x1\001x2", 5), // 172
    std::string_view("x1\216x2", 5), // 173
    std::string_view("x1<x2", 5), // 174
    std::string_view("x1-H\216x2\216x1+H", 12), // 175
    std::string_view("\255", 1), // 176
    std::string_view("\007", 1), // 177
    std::string_view("\000", 1), // 178
    std::string_view("V=", 2), // 179
    std::string_view("t=", 2), // 180
    std::string_view("VA=", 3), // 181
    std::string_view("   ", 3), // 182
    std::string_view("VB=", 3), // 183
    std::string_view("R", 1), // 184
    std::string_view("Ib", 2), // 185
    std::string_view("Ic", 2), // 186
    std::string_view("Id", 2), // 187
    std::string_view("Ie", 2), // 188
    std::string_view("If", 2), // 189
    std::string_view("Ig", 2), // 190
    std::string_view("x1=", 3), // 191
    std::string_view("x2=", 3), // 192
    std::string_view("=", 1), // 193
    std::string_view("A", 1), // 194
    std::string_view("B", 1), // 195
    std::string_view("C", 1), // 196
    std::string_view("D", 1), // 197
    std::string_view(":", 1), // 198
    std::string_view("t=", 2), // 199
    std::string_view("A=", 2), // 200
    std::string_view("B=", 2), // 201
    std::string_view("\077", 1), // 202
    std::string_view(".", 1), // 203
    std::string_view("C", 1), // 204
    std::string_view("T", 1), // 205
    std::string_view("R", 1), // 206
    std::string_view("T", 1), // 207
    std::string_view("T:", 2), // 208
    std::string_view("0", 1), // 209
    std::string_view("1", 1), // 210
    std::string_view("2", 1), // 211
    std::string_view("3", 1), // 212
    std::string_view("4", 1), // 213
    std::string_view("5", 1), // 214
    std::string_view("6", 1), // 215
    std::string_view("7", 1), // 216
    std::string_view("8", 1), // 217
    std::string_view("9", 1), // 218
    std::string_view("-", 1), // 219
    std::string_view("DC\336", 3), // 220
    std::string_view("P= ", 3), // 221
    std::string_view("LD", 2), // 222
    std::string_view("SOLLWERT=", 9), // 223
    std::string_view("IMPULS=", 7), // 224
    std::string_view("I=", 2), // 225
    std::string_view("EINDEUTIG", 9), // 226
    std::string_view("WIEDERHOLEND", 12), // 227
    std::string_view("DR[HTE   =", 10), // 228
    std::string_view("FORMAT   =", 10), // 229
    std::string_view("BAUDS    =", 10), // 230
    std::string_view("PARIT[T  =", 10), // 231
    std::string_view("ADRESSE  =", 10), // 232
    std::string_view("2", 1), // 233
    std::string_view("4", 1), // 234
    std::string_view("RTU", 3), // 235
    std::string_view("ASCII", 5), // 236
    std::string_view("KEINE", 5), // 237
    std::string_view("GERADE", 6), // 238
    std::string_view("UNGERADE", 8), // 239
    std::string_view("1200", 4), // 240
    std::string_view("2400", 4), // 241
    std::string_view("4800", 4), // 242
    std::string_view("9600", 4), // 243
    std::string_view("19200", 5), // 244
    std::string_view("28800", 5), // 245
    std::string_view("38400", 5), // 246
    std::string_view("57600", 5), // 247
    std::string_view("INIT. MODBUS", 12), // 248
    std::string_view("S. Z[HLER", 9), // 249
    std::string_view("x10mS", 5), // 250
    std::string_view("V", 1), // 251
    std::string_view("SHIFT + OK = EXIT", 17), // 252
};

// The second argument is the length in bytes, not in source characters: an octal escape counts as
// one, so row 34, S followed by \314, has length 2, and row 102 is 6 + 1 + 6 = 13. The length is
// given explicitly because row 178 is a single zero byte; a view built from the bare literal would
// stop there and come out empty. Change a text and its number together: too small cuts the text,
// too large reads past the literal. Row 167 is I= here and H= in the other five arrays, so even
// short symbol rows may differ by language.
constexpr std::string_view kLdTexts3[253] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("INGRESSI-USCITE", 15), // 6
    std::string_view("PROGRAMMAZIONE", 14), // 7
    std::string_view("MONITORAGGIO", 12), // 8
    std::string_view("PARAMETRO", 9), // 9
    std::string_view("VISUALIZZAZIONE", 15), // 10
    std::string_view("RUN / STOP", 10), // 11
    std::string_view("CONFIGURAZIONE", 14), // 12
    std::string_view("TRASFERIMENTO", 13), // 13
    std::string_view("VERSIONE", 8), // 14
    std::string_view("DEFAULT", 7), // 15
    std::string_view("PASSWORD", 8), // 16
    std::string_view("LINGUA", 6), // 17
    std::string_view("FILTRO", 6), // 18
    std::string_view("Zx TASTI", 8), // 19
    std::string_view("RITENTIVITA", 11), // 20
    std::string_view("MODIFICA G/H", 12), // 21
    std::string_view("MODIFICA EST/INV", 16), // 22
    std::string_view("CICLO & WATCHDOG", 16), // 23
    std::string_view("CICLO", 5), // 24
    std::string_view("WATCHDOG", 8), // 25
    std::string_view("MODULO", 6), // 26
    std::string_view("MEMORIA", 7), // 27
    std::string_view(">", 1), // 28
    std::string_view("HARDWARE", 8), // 29
    std::string_view("FIRMWARE", 8), // 30
    std::string_view("FUNZ. LD", 8), // 31
    std::string_view("CONFERMA MODIF. \077", 17), // 32
    std::string_view("PROG.", 5), // 33
    std::string_view("S\314", 2), // 34
    std::string_view("NO", 2), // 35
    std::string_view("CAL", 3), // 36
    std::string_view("s/SEM", 5), // 37
    std::string_view("NO", 2), // 38
    std::string_view("EUROPA", 6), // 39
    std::string_view("GB", 2), // 40
    std::string_view("USA", 3), // 41
    std::string_view("ALTRA ZONA", 10), // 42
    std::string_view("ESTATE", 6), // 43
    std::string_view("INVERNO", 7), // 44
    std::string_view("M:", 2), // 45
    std::string_view("D:", 2), // 46
    std::string_view("ERRORE", 6), // 47
    std::string_view("MEMORIA INSUFF.", 15), // 48
    std::string_view("DI BACKUP", 9), // 49
    std::string_view("CONFIG INCOMPAT", 15), // 50
    std::string_view("RUN", 3), // 51
    std::string_view("STOP", 4), // 52
    std::string_view("LUN", 3), // 53
    std::string_view("MAR", 3), // 54
    std::string_view("MER", 3), // 55
    std::string_view("GIO", 3), // 56
    std::string_view("VEN", 3), // 57
    std::string_view("SAB", 3), // 58
    std::string_view("DOM", 3), // 59
    std::string_view("LENTO", 5), // 60
    std::string_view("VELOCE", 6), // 61
    std::string_view("CONTATORE", 9), // 62
    std::string_view("QUARN", 5), // 63
    std::string_view("INATTIVO", 8), // 64
    std::string_view("ALLARME", 7), // 65
    std::string_view("ERRORE", 6), // 66
    std::string_view("OFF", 3), // 67
    std::string_view("ON", 2), // 68
    std::string_view("GEN", 3), // 69
    std::string_view("FEB", 3), // 70
    std::string_view("MAR", 3), // 71
    std::string_view("APR", 3), // 72
    std::string_view("MAG", 3), // 73
    std::string_view("GIU", 3), // 74
    std::string_view("LUG", 3), // 75
    std::string_view("AGO", 3), // 76
    std::string_view("SET", 3), // 77
    std::string_view("OTT", 3), // 78
    std::string_view("NOV", 3), // 79
    std::string_view("DIC", 3), // 80
    std::string_view("MINUTI", 6), // 81
    std::string_view("INSERIRE", 8), // 82
    std::string_view("AZZERA PROG", 11), // 83
    std::string_view("CANCELLA", 8), // 84
    std::string_view("ASSENTE", 7), // 85
    std::string_view("EST", 3), // 86
    std::string_view("OK", 2), // 87
    std::string_view("Zx = TASTI \077", 12), // 88
    std::string_view("NESSUN PARAMETRO", 16), // 89
    std::string_view("TIMER", 5), // 90
    std::string_view("S:", 2), // 91
    std::string_view("G:", 2), // 92
    std::string_view("TO", 2), // 93
    std::string_view("FROM", 4), // 94
    std::string_view("NO", 2), // 95
    std::string_view("G/S", 3), // 96
    std::string_view("G/M", 3), // 97
    std::string_view("INI", 3), // 98
    std::string_view("FIN", 3), // 99
    std::string_view("ANALOGICO", 9), // 100
    std::string_view("BOBINA AUS", 10), // 101
    std::string_view("USCITA\272ON/OFF", 13), // 102
    std::string_view("s", 1), // 103
    std::string_view("S", 1), // 104
    std::string_view("M:S", 3), // 105
    std::string_view("H:M", 3), // 106
    std::string_view("H", 1), // 107
    std::string_view("\304\301\303\303\303\303L\304", 8), // 108
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 109
    std::string_view("\304\023\022\303\303\303L\304", 8), // 110
    std::string_view("\304L\304\304\304\304\304\304", 8), // 111
    std::string_view("\304\304\304\304\304\304L\304", 8), // 112
    std::string_view("\304\304\023\022\303\303L\304", 8), // 113
    std::string_view("\304\301\303\303\303L\304\304", 8), // 114
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 115
    std::string_view("\304\301\303\303\303\024L\304", 8), // 116
    std::string_view("\304L\304\304\304\304\304\304", 8), // 117
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 118
    std::string_view("\304\025L\304\304\304\304\304", 8), // 119
    std::string_view("\304\301L\304\304\304\304\304", 8), // 120
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 121
    std::string_view("\304\304\025L\304\304\304\304", 8), // 122
    std::string_view("\304\301\303\303\303L\304\304", 8), // 123
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 124
    std::string_view("\304\025L\301L\301L\304", 8), // 125
    std::string_view("\304L\304\304\304\304\304\304", 8), // 126
    std::string_view("\304\304\304\304\304\304L\304", 8), // 127
    std::string_view("\304\025L\301L\301L\304", 8), // 128
    std::string_view("\304\274L\304\275\303L\304", 8), // 129
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 130
    std::string_view("\304\304\304\304\301\303\303L", 8), // 131
    std::string_view("\304\301\303\303L\304\304\304", 8), // 132
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 133
    std::string_view("\304\005\303\303\006\303L\304", 8), // 134
    std::string_view("\304\301\303\303\303\303L\304", 8), // 135
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 136
    std::string_view("\304\301L\301L\301L\301", 8), // 137
    std::string_view("\304L\304\304\304\304\304\304", 8), // 138
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 139
    std::string_view("\304\301L\301L\301L\301", 8), // 140
    std::string_view("\304L\304L\304L\304L\304\304", 10), // 141
    std::string_view("\304\304\304\304\304\304\304\304\304\304", 10), // 142
    std::string_view("\304\304\304\304\304\304\304\301L\304", 10), // 143
    std::string_view("\212", 1), // 144
    std::string_view("\213", 1), // 145
    std::string_view("/", 1), // 146
    std::string_view(">>>", 3), // 147
    std::string_view("N=", 2), // 148
    std::string_view("T", 1), // 149
    std::string_view("t", 1), // 150
    std::string_view("I", 1), // 151
    std::string_view("i", 1), // 152
    std::string_view("C", 1), // 153
    std::string_view("c", 1), // 154
    std::string_view("A", 1), // 155
    std::string_view("a", 1), // 156
    std::string_view("C", 1), // 157
    std::string_view("B", 1), // 158
    std::string_view("W", 1), // 159
    std::string_view("D", 1), // 160
    std::string_view("d", 1), // 161
    std::string_view("T", 1), // 162
    std::string_view("AC", 2), // 163
    std::string_view("L", 1), // 164
    std::string_view("I", 1), // 165
    std::string_view("R=", 2), // 166
    std::string_view("I=", 2), // 167
    std::string_view("  ", 2), // 168
    std::string_view("x1>x2", 5), // 169
    std::string_view("x1\215x2", 5), // 170
    std::string_view("x1=x2", 5), // 171
    std::string_view("x1\001x2", 5), // 172
    std::string_view("x1\216x2", 5), // 173
    std::string_view("x1<x2", 5), // 174
    std::string_view("x1-H\216x2\216x1+H", 12), // 175
    std::string_view("\255", 1), // 176
    std::string_view("\007", 1), // 177
    std::string_view("\000", 1), // 178
    std::string_view("V=", 2), // 179
    std::string_view("t=", 2), // 180
    std::string_view("VA=", 3), // 181
    std::string_view("   ", 3), // 182
    std::string_view("VB=", 3), // 183
    std::string_view("R", 1), // 184
    std::string_view("Ib", 2), // 185
    std::string_view("Ic", 2), // 186
    std::string_view("Id", 2), // 187
    std::string_view("Ie", 2), // 188
    std::string_view("If", 2), // 189
    std::string_view("Ig", 2), // 190
    std::string_view("x1=", 3), // 191
    std::string_view("x2=", 3), // 192
    std::string_view("=", 1), // 193
    std::string_view("A", 1), // 194
    std::string_view("B", 1), // 195
    std::string_view("C", 1), // 196
    std::string_view("D", 1), // 197
    std::string_view(":", 1), // 198
    std::string_view("t=", 2), // 199
    std::string_view("A=", 2), // 200
    std::string_view("B=", 2), // 201
    std::string_view("\077", 1), // 202
    std::string_view(".", 1), // 203
    std::string_view("C", 1), // 204
    std::string_view("T", 1), // 205
    std::string_view("R", 1), // 206
    std::string_view("T", 1), // 207
    std::string_view("T:", 2), // 208
    std::string_view("0", 1), // 209
    std::string_view("1", 1), // 210
    std::string_view("2", 1), // 211
    std::string_view("3", 1), // 212
    std::string_view("4", 1), // 213
    std::string_view("5", 1), // 214
    std::string_view("6", 1), // 215
    std::string_view("7", 1), // 216
    std::string_view("8", 1), // 217
    std::string_view("9", 1), // 218
    std::string_view("-", 1), // 219
    std::string_view("DC\336", 3), // 220
    std::string_view("P= ", 3), // 221
    std::string_view("LD", 2), // 222
    std::string_view("SETPOINT=", 9), // 223
    std::string_view("IMPULSO=", 8), // 224
    std::string_view("I=", 2), // 225
    std::string_view("UNICO", 5), // 226
    std::string_view("RIPETITIVO", 10), // 227
    std::string_view("FILI     =", 10), // 228
    std::string_view("FORMATO  =", 10), // 229
    std::string_view("BAUDS    =", 10), // 230
    std::string_view("PARIT\300   =", 10), // 231
    std::string_view("INDIRIZ. =", 10), // 232
    std::string_view("2", 1), // 233
    std::string_view("4", 1), // 234
    std::string_view("RTU", 3), // 235
    std::string_view("ASCII", 5), // 236
    std::string_view("NESSUN", 6), // 237
    std::string_view("PARI", 4), // 238
    std::string_view("DISPARI", 7), // 239
    std::string_view("1200", 4), // 240
    std::string_view("2400", 4), // 241
    std::string_view("4800", 4), // 242
    std::string_view("9600", 4), // 243
    std::string_view("19200", 5), // 244
    std::string_view("28800", 5), // 245
    std::string_view("38400", 5), // 246
    std::string_view("57600", 5), // 247
    std::string_view("INIT. MODBUS", 12), // 248
    std::string_view("CONT. VELO", 10), // 249
    std::string_view("x10mS", 5), // 250
    std::string_view("V", 1), // 251
    std::string_view("SHIFT + OK = EXIT", 17), // 252
};

constexpr std::string_view kLdTexts4[253] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("ENTRADAS-SALIDAS", 16), // 6
    std::string_view("PROGRAMACI\344N", 12), // 7
    std::string_view("MONITORIZACI\344N", 14), // 8
    std::string_view("PAR\342METRO", 9), // 9
    std::string_view("VISUALIZACI\344N", 13), // 10
    std::string_view("RUN / STOP", 10), // 11
    std::string_view("CONFIGURACI\344N", 13), // 12
    std::string_view("TRANSFERENCIA", 13), // 13
    std::string_view("VERSI\344N", 7), // 14
    std::string_view("FALLO", 5), // 15
    std::string_view("CONTRASE]A", 10), // 16
    std::string_view("IDIOMA", 6), // 17
    std::string_view("FILTRO", 6), // 18
    std::string_view("Zx TECLAS", 9), // 19
    std::string_view("REMANENCIA", 10), // 20
    std::string_view("CAMBIAR D/H", 11), // 21
    std::string_view("CAMBIAR VER/INV", 15), // 22
    std::string_view("CYCLO & WATCHDOG", 16), // 23
    std::string_view("CICLO", 5), // 24
    std::string_view("WATCHDOG", 8), // 25
    std::string_view("M\344DULO", 6), // 26
    std::string_view("MEMORIA", 7), // 27
    std::string_view(">", 1), // 28
    std::string_view("MATERIAL", 8), // 29
    std::string_view("FIRMWARE", 8), // 30
    std::string_view("FUNC. LD", 8), // 31
    std::string_view("`VALIDAR MODIF.\077", 16), // 32
    std::string_view("PROG.", 5), // 33
    std::string_view("S\343", 2), // 34
    std::string_view("NO", 2), // 35
    std::string_view("CAL", 3), // 36
    std::string_view("s/SEM", 5), // 37
    std::string_view("NO", 2), // 38
    std::string_view("EUROPA", 6), // 39
    std::string_view("GB", 2), // 40
    std::string_view("EE.UU.", 6), // 41
    std::string_view("OTRA ZONA", 9), // 42
    std::string_view("VERANO", 6), // 43
    std::string_view("INVIERNO", 8), // 44
    std::string_view("M:", 2), // 45
    std::string_view("D:", 2), // 46
    std::string_view("ERROR", 5), // 47
    std::string_view("SIN MEMORIA", 11), // 48
    std::string_view("DE COPIA SEGURIDAD", 18), // 49
    std::string_view("CONFIG INCOMPAT", 15), // 50
    std::string_view("RUN", 3), // 51
    std::string_view("STOP", 4), // 52
    std::string_view("LUN", 3), // 53
    std::string_view("MAR", 3), // 54
    std::string_view("MIE", 3), // 55
    std::string_view("JUE", 3), // 56
    std::string_view("VIE", 3), // 57
    std::string_view("SAB", 3), // 58
    std::string_view("DOM", 3), // 59
    std::string_view("LENTO", 5), // 60
    std::string_view("R\342PIDO", 6), // 61
    std::string_view("CONTADOR", 8), // 62
    std::string_view("QUARN", 5), // 63
    std::string_view("INACTIVO", 8), // 64
    std::string_view("ALARMA", 6), // 65
    std::string_view("ERROR", 5), // 66
    std::string_view("OFF", 3), // 67
    std::string_view("ON", 2), // 68
    std::string_view("ENE", 3), // 69
    std::string_view("FEB", 3), // 70
    std::string_view("MAR", 3), // 71
    std::string_view("ABR", 3), // 72
    std::string_view("MAY", 3), // 73
    std::string_view("JUN", 3), // 74
    std::string_view("JUL", 3), // 75
    std::string_view("AGO", 3), // 76
    std::string_view("SEP", 3), // 77
    std::string_view("OCT", 3), // 78
    std::string_view("NOV", 3), // 79
    std::string_view("DIC", 3), // 80
    std::string_view("MINUTOS", 7), // 81
    std::string_view("INTRODUC", 8), // 82
    std::string_view("BORRAR PROG", 11), // 83
    std::string_view("ELIMINAR", 8), // 84
    std::string_view("AUSENTE", 7), // 85
    std::string_view("EXT", 3), // 86
    std::string_view("OK", 2), // 87
    std::string_view("Zx = TECLAS \077", 13), // 88
    std::string_view("SIN PAR\342METRO", 13), // 89
    std::string_view("TEMPOR.", 7), // 90
    std::string_view("S:", 2), // 91
    std::string_view("D:", 2), // 92
    std::string_view("TO", 2), // 93
    std::string_view("FROM", 4), // 94
    std::string_view("NO", 2), // 95
    std::string_view("D/S", 3), // 96
    std::string_view("D/M", 3), // 97
    std::string_view("INI", 3), // 98
    std::string_view("FIN", 3), // 99
    std::string_view("ANAL\344GICO", 9), // 100
    std::string_view("BOBINA AUX", 10), // 101
    std::string_view("SALIDA DIGITA", 13), // 102
    std::string_view("s", 1), // 103
    std::string_view("S", 1), // 104
    std::string_view("M:S", 3), // 105
    std::string_view("H:M", 3), // 106
    std::string_view("H", 1), // 107
    std::string_view("\304\301\303\303\303\303L\304", 8), // 108
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 109
    std::string_view("\304\023\022\303\303\303L\304", 8), // 110
    std::string_view("\304L\304\304\304\304\304\304", 8), // 111
    std::string_view("\304\304\304\304\304\304L\304", 8), // 112
    std::string_view("\304\304\023\022\303\303L\304", 8), // 113
    std::string_view("\304\301\303\303\303L\304\304", 8), // 114
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 115
    std::string_view("\304\301\303\303\303\024L\304", 8), // 116
    std::string_view("\304L\304\304\304\304\304\304", 8), // 117
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 118
    std::string_view("\304\025L\304\304\304\304\304", 8), // 119
    std::string_view("\304\301L\304\304\304\304\304", 8), // 120
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 121
    std::string_view("\304\304\025L\304\304\304\304", 8), // 122
    std::string_view("\304\301\303\303\303L\304\304", 8), // 123
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 124
    std::string_view("\304\025L\301L\301L\304", 8), // 125
    std::string_view("\304L\304\304\304\304\304\304", 8), // 126
    std::string_view("\304\304\304\304\304\304L\304", 8), // 127
    std::string_view("\304\025L\301L\301L\304", 8), // 128
    std::string_view("\304\274L\304\275\303L\304", 8), // 129
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 130
    std::string_view("\304\304\304\304\301\303\303L", 8), // 131
    std::string_view("\304\301\303\303L\304\304\304", 8), // 132
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 133
    std::string_view("\304\005\303\303\006\303L\304", 8), // 134
    std::string_view("\304\301\303\303\303\303L\304", 8), // 135
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 136
    std::string_view("\304\301L\301L\301L\301", 8), // 137
    std::string_view("\304L\304\304\304\304\304\304", 8), // 138
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 139
    std::string_view("\304\301L\301L\301L\301", 8), // 140
    std::string_view("\304L\304L\304L\304L\304\304", 10), // 141
    std::string_view("\304\304\304\304\304\304\304\304\304\304", 10), // 142
    std::string_view("\304\304\304\304\304\304\304\301L\304", 10), // 143
    std::string_view("\212", 1), // 144
    std::string_view("\213", 1), // 145
    std::string_view("/", 1), // 146
    std::string_view(">>>", 3), // 147
    std::string_view("N=", 2), // 148
    std::string_view("T", 1), // 149
    std::string_view("t", 1), // 150
    std::string_view("I", 1), // 151
    std::string_view("i", 1), // 152
    std::string_view("C", 1), // 153
    std::string_view("c", 1), // 154
    std::string_view("A", 1), // 155
    std::string_view("a", 1), // 156
    std::string_view("C", 1), // 157
    std::string_view("B", 1), // 158
    std::string_view("W", 1), // 159
    std::string_view("D", 1), // 160
    std::string_view("d", 1), // 161
    std::string_view("T", 1), // 162
    std::string_view("AC", 2), // 163
    std::string_view("L", 1), // 164
    std::string_view("I", 1), // 165
    std::string_view("R=", 2), // 166
    std::string_view("H=", 2), // 167
    std::string_view("  ", 2), // 168
    std::string_view("x1>x2", 5), // 169
    std::string_view("x1\215x2", 5), // 170
    std::string_view("x1=x2", 5), // 171
    std::string_view("x1\001x2", 5), // 172
    std::string_view("x1\216x2", 5), // 173
    std::string_view("x1<x2", 5), // 174
    std::string_view("x1-H\216x2\216x1+H", 12), // 175
    std::string_view("\255", 1), // 176
    std::string_view("\007", 1), // 177
    std::string_view("\000", 1), // 178
    std::string_view("V=", 2), // 179
    std::string_view("t=", 2), // 180
    std::string_view("VA=", 3), // 181
    std::string_view("   ", 3), // 182
    std::string_view("VB=", 3), // 183
    std::string_view("R", 1), // 184
    std::string_view("Ib", 2), // 185
    std::string_view("Ic", 2), // 186
    std::string_view("Id", 2), // 187
    std::string_view("Ie", 2), // 188
    std::string_view("If", 2), // 189
    std::string_view("Ig", 2), // 190
    std::string_view("x1=", 3), // 191
    std::string_view("x2=", 3), // 192
    std::string_view("=", 1), // 193
    std::string_view("A", 1), // 194
    std::string_view("B", 1), // 195
    std::string_view("C", 1), // 196
    std::string_view("D", 1), // 197
    std::string_view(":", 1), // 198
    std::string_view("t=", 2), // 199
    std::string_view("A=", 2), // 200
    std::string_view("B=", 2), // 201
    std::string_view("\077", 1), // 202
    std::string_view(".", 1), // 203
    std::string_view("C", 1), // 204
    std::string_view("T", 1), // 205
    std::string_view("R", 1), // 206
    std::string_view("T", 1), // 207
    std::string_view("T:", 2), // 208
    std::string_view("0", 1), // 209
    std::string_view("1", 1), // 210
    std::string_view("2", 1), // 211
    std::string_view("3", 1), // 212
    std::string_view("4", 1), // 213
    std::string_view("5", 1), // 214
    std::string_view("6", 1), // 215
    std::string_view("7", 1), // 216
    std::string_view("8", 1), // 217
    std::string_view("9", 1), // 218
    std::string_view("-", 1), // 219
    std::string_view("DC\336", 3), // 220
    std::string_view("P= ", 3), // 221
    std::string_view("LD", 2), // 222
    std::string_view("CONSIGNA=", 9), // 223
    std::string_view("PULSO=", 6), // 224
    std::string_view("I=", 2), // 225
    std::string_view("EXCLUSIVO", 9), // 226
    std::string_view("REPETITIVO", 10), // 227
    std::string_view("CABLES   =", 10), // 228
    std::string_view("FORMATO  =", 10), // 229
    std::string_view("BAUDIOS  =", 10), // 230
    std::string_view("PARIDAD  =", 10), // 231
    std::string_view("DIRECC.  =", 10), // 232
    std::string_view("2", 1), // 233
    std::string_view("4", 1), // 234
    std::string_view("RTU", 3), // 235
    std::string_view("ASCII", 5), // 236
    std::string_view("SIN", 3), // 237
    std::string_view("PAR", 3), // 238
    std::string_view("IMPAR", 5), // 239
    std::string_view("1200", 4), // 240
    std::string_view("2400", 4), // 241
    std::string_view("4800", 4), // 242
    std::string_view("9600", 4), // 243
    std::string_view("19200", 5), // 244
    std::string_view("28800", 5), // 245
    std::string_view("38400", 5), // 246
    std::string_view("57600", 5), // 247
    std::string_view("INIC. MODBUS", 12), // 248
    std::string_view("CONT. R\342P.", 10), // 249
    std::string_view("x10mS", 5), // 250
    std::string_view("V", 1), // 251
    std::string_view("SHIFT + OK = EXIT", 17), // 252
};

// Octal escapes matter here because they end after three digits at most. In row 7, \251 is
// followed by the letters AO; a hex escape would take the A as a further digit. The row therefore
// counts 8 + 1 + 2 = 11 bytes. Blanks inside the quotes are part of the text and of its length:
// rows 238 and 239 end in one, and rows 228-232 are padded so that '=' is the tenth byte in each
// language, which keeps the signs in one column. A new label there must be padded to the same
// width.
constexpr std::string_view kLdTexts5[253] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("ENTRADAS-SA\343DAS", 15), // 6
    std::string_view("PROGRAMA\251AO", 11), // 7
    std::string_view("MONITORIZA\251AO", 13), // 8
    std::string_view("PARAMETRO", 9), // 9
    std::string_view("VISUALIZA\251AO", 12), // 10
    std::string_view("RUN / STOP", 10), // 11
    std::string_view("CONFIGURA\251AO", 12), // 12
    std::string_view("TRANSFER\306NCIA", 13), // 13
    std::string_view("VERSAO", 6), // 14
    std::string_view("DEFEITO", 7), // 15
    std::string_view("PALAVRA-PASSE", 13), // 16
    std::string_view("IDIOMA", 6), // 17
    std::string_view("FILTRO", 6), // 18
    std::string_view("Zx TECLAS", 9), // 19
    std::string_view("REMINISC\306NCIA", 13), // 20
    std::string_view("ALTERAR D/H", 11), // 21
    std::string_view("VERAO/INVERNO", 13), // 22
    std::string_view("CYCLO & WATCHDOG", 16), // 23
    std::string_view("CICLO", 5), // 24
    std::string_view("WATCHDOG", 8), // 25
    std::string_view("M\344DULO", 6), // 26
    std::string_view("MEM\344RIA", 7), // 27
    std::string_view(">", 1), // 28
    std::string_view("HARDWARE", 8), // 29
    std::string_view("FIRMWARE", 8), // 30
    std::string_view("FUN\251.LD", 7), // 31
    std::string_view("VALIDAR MODIF. \077", 16), // 32
    std::string_view("PROG.", 5), // 33
    std::string_view("SIM", 3), // 34
    std::string_view("NAO", 3), // 35
    std::string_view("CAL", 3), // 36
    std::string_view("s/SEM", 5), // 37
    std::string_view("NAO", 3), // 38
    std::string_view("EUROPA", 6), // 39
    std::string_view("GB", 2), // 40
    std::string_view("USA", 3), // 41
    std::string_view("OUTRA ZONA", 10), // 42
    std::string_view("VERAO", 5), // 43
    std::string_view("INVERNO", 7), // 44
    std::string_view("M:", 2), // 45
    std::string_view("D:", 2), // 46
    std::string_view("ERRO", 4), // 47
    std::string_view("SEM MEM\344RIA", 11), // 48
    std::string_view("DE SEGURAN\251A", 12), // 49
    std::string_view("CONFIG INCOMPAT", 15), // 50
    std::string_view("RUN", 3), // 51
    std::string_view("STOP", 4), // 52
    std::string_view("SEG", 3), // 53
    std::string_view("TER", 3), // 54
    std::string_view("QUA", 3), // 55
    std::string_view("QUI", 3), // 56
    std::string_view("SEX", 3), // 57
    std::string_view("S\342B", 3), // 58
    std::string_view("DOM", 3), // 59
    std::string_view("LENTO", 5), // 60
    std::string_view("R\342PIDO", 6), // 61
    std::string_view("CONTADOR", 8), // 62
    std::string_view("QUARN", 5), // 63
    std::string_view("INACTIVO", 8), // 64
    std::string_view("ALARME", 6), // 65
    std::string_view("ERRO", 4), // 66
    std::string_view("OFF", 3), // 67
    std::string_view("ON", 2), // 68
    std::string_view("JAN", 3), // 69
    std::string_view("FEV", 3), // 70
    std::string_view("MAR", 3), // 71
    std::string_view("ABR", 3), // 72
    std::string_view("MAI", 3), // 73
    std::string_view("JUN", 3), // 74
    std::string_view("JUL", 3), // 75
    std::string_view("AGO", 3), // 76
    std::string_view("SET", 3), // 77
    std::string_view("OUT", 3), // 78
    std::string_view("NOV", 3), // 79
    std::string_view("DEZ", 3), // 80
    std::string_view("MINUTOS", 7), // 81
    std::string_view("INTRODUZ", 8), // 82
    std::string_view("APAGAR PROG", 11), // 83
    std::string_view("APAGAR", 6), // 84
    std::string_view("AUSENTE", 7), // 85
    std::string_view("EXT", 3), // 86
    std::string_view("OK", 2), // 87
    std::string_view("Zx = TECLAS\077", 12), // 88
    std::string_view("SEM PARAMETRO", 13), // 89
    std::string_view("TIMER", 5), // 90
    std::string_view("S:", 2), // 91
    std::string_view("D:", 2), // 92
    std::string_view("TO", 2), // 93
    std::string_view("FROM", 4), // 94
    std::string_view("NO", 2), // 95
    std::string_view("D/S", 3), // 96
    std::string_view("D/M", 3), // 97
    std::string_view("IN\343", 3), // 98
    std::string_view("FIM", 3), // 99
    std::string_view("ANAL\344GICO", 9), // 100
    std::string_view("BOBINA A", 8), // 101
    std::string_view("SA\343DA DIG", 9), // 102
    std::string_view("s", 1), // 103
    std::string_view("S", 1), // 104
    std::string_view("M:S", 3), // 105
    std::string_view("H:M", 3), // 106
    std::string_view("H", 1), // 107
    std::string_view("\304\301\303\303\303\303L\304", 8), // 108
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 109
    std::string_view("\304\023\022\303\303\303L\304", 8), // 110
    std::string_view("\304L\304\304\304\304\304\304", 8), // 111
    std::string_view("\304\304\304\304\304\304L\304", 8), // 112
    std::string_view("\304\304\023\022\303\303L\304", 8), // 113
    std::string_view("\304\301\303\303\303L\304\304", 8), // 114
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 115
    std::string_view("\304\301\303\303\303\024L\304", 8), // 116
    std::string_view("\304L\304\304\304\304\304\304", 8), // 117
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 118
    std::string_view("\304\025L\304\304\304\304\304", 8), // 119
    std::string_view("\304\301L\304\304\304\304\304", 8), // 120
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 121
    std::string_view("\304\304\025L\304\304\304\304", 8), // 122
    std::string_view("\304\301\303\303\303L\304\304", 8), // 123
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 124
    std::string_view("\304\025L\301L\301L\304", 8), // 125
    std::string_view("\304L\304\304\304\304\304\304", 8), // 126
    std::string_view("\304\304\304\304\304\304L\304", 8), // 127
    std::string_view("\304\025L\301L\301L\304", 8), // 128
    std::string_view("\304\274L\304\275\303L\304", 8), // 129
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 130
    std::string_view("\304\304\304\304\301\303\303L", 8), // 131
    std::string_view("\304\301\303\303L\304\304\304", 8), // 132
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 133
    std::string_view("\304\005\303\303\006\303L\304", 8), // 134
    std::string_view("\304\301\303\303\303\303L\304", 8), // 135
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 136
    std::string_view("\304\301L\301L\301L\301", 8), // 137
    std::string_view("\304L\304\304\304\304\304\304", 8), // 138
    std::string_view("\304\304\304\304\304\304\304\304", 8), // 139
    std::string_view("\304\301L\301L\301L\301", 8), // 140
    std::string_view("\304L\304L\304L\304L\304\304", 10), // 141
    std::string_view("\304\304\304\304\304\304\304\304\304\304", 10), // 142
    std::string_view("\304\304\304\304\304\304\304\301L\304", 10), // 143
    std::string_view("\212", 1), // 144
    std::string_view("\213", 1), // 145
    std::string_view("/", 1), // 146
    std::string_view(">>>", 3), // 147
    std::string_view("N=", 2), // 148
    std::string_view("T", 1), // 149
    std::string_view("t", 1), // 150
    std::string_view("I", 1), // 151
    std::string_view("i", 1), // 152
    std::string_view("C", 1), // 153
    std::string_view("c", 1), // 154
    std::string_view("A", 1), // 155
    std::string_view("a", 1), // 156
    std::string_view("C", 1), // 157
    std::string_view("B", 1), // 158
    std::string_view("W", 1), // 159
    std::string_view("D", 1), // 160
    std::string_view("d", 1), // 161
    std::string_view("T", 1), // 162
    std::string_view("AC", 2), // 163
    std::string_view("L", 1), // 164
    std::string_view("I", 1), // 165
    std::string_view("R=", 2), // 166
    std::string_view("H=", 2), // 167
    std::string_view("  ", 2), // 168
    std::string_view("x1>x2", 5), // 169
    std::string_view("x1\215x2", 5), // 170
    std::string_view("x1=x2", 5), // 171
    std::string_view("x1\001x2", 5), // 172
    std::string_view("x1\216x2", 5), // 173
    std::string_view("x1<x2", 5), // 174
    std::string_view("x1-H\216x2\216x1+H", 12), // 175
    std::string_view("\255", 1), // 176
    std::string_view("\007", 1), // 177
    std::string_view("\000", 1), // 178
    std::string_view("V=", 2), // 179
    std::string_view("t=", 2), // 180
    std::string_view("VA=", 3), // 181
    std::string_view("   ", 3), // 182
    std::string_view("VB=", 3), // 183
    std::string_view("R", 1), // 184
    std::string_view("Ib", 2), // 185
    std::string_view("Ic", 2), // 186
    std::string_view("Id", 2), // 187
    std::string_view("Ie", 2), // 188
    std::string_view("If", 2), // 189
    std::string_view("Ig", 2), // 190
    std::string_view("x1=", 3), // 191
    std::string_view("x2=", 3), // 192
    std::string_view("=", 1), // 193
    std::string_view("A", 1), // 194
    std::string_view("B", 1), // 195
    std::string_view("C", 1), // 196
    std::string_view("D", 1), // 197
    std::string_view(":", 1), // 198
    std::string_view("t=", 2), // 199
    std::string_view("A=", 2), // 200
    std::string_view("B=", 2), // 201
    std::string_view("\077", 1), // 202
    std::string_view(".", 1), // 203
    std::string_view("C", 1), // 204
    std::string_view("T", 1), // 205
    std::string_view("R", 1), // 206
    std::string_view("T", 1), // 207
    std::string_view("T:", 2), // 208
    std::string_view("0", 1), // 209
    std::string_view("1", 1), // 210
    std::string_view("2", 1), // 211
    std::string_view("3", 1), // 212
    std::string_view("4", 1), // 213
    std::string_view("5", 1), // 214
    std::string_view("6", 1), // 215
    std::string_view("7", 1), // 216
    std::string_view("8", 1), // 217
    std::string_view("9", 1), // 218
    std::string_view("-", 1), // 219
    std::string_view("DC\336", 3), // 220
    std::string_view("P= ", 3), // 221
    std::string_view("LD", 2), // 222
    std::string_view("INSTRU\251AO=", 10), // 223
    std::string_view("IMPULSAO=", 9), // 224
    std::string_view("I=", 2), // 225
    std::string_view("\345NICO", 5), // 226
    std::string_view("REPETITIVO", 10), // 227
    std::string_view("FIOS     =", 10), // 228
    std::string_view("FORMATO  =", 10), // 229
    std::string_view("BAUDS    =", 10), // 230
    std::string_view("PARIDADE =", 10), // 231
    std::string_view("ENDERE\251O =", 10), // 232
    std::string_view("2", 1), // 233
    std::string_view("4", 1), // 234
    std::string_view("RTU", 3), // 235
    std::string_view("ASCII", 5), // 236
    std::string_view("NENHUMA", 7), // 237
    std::string_view("PAR ", 4), // 238
    std::string_view("\343MPAR ", 6), // 239
    std::string_view("1200", 4), // 240
    std::string_view("2400", 4), // 241
    std::string_view("4800", 4), // 242
    std::string_view("9600", 4), // 243
    std::string_view("19200", 5), // 244
    std::string_view("28800", 5), // 245
    std::string_view("38400", 5), // 246
    std::string_view("57600", 5), // 247
    std::string_view("INIT. MODBUS", 12), // 248
    std::string_view("CNT R\342PIDO", 10), // 249
    std::string_view("x10mS", 5), // 250
    std::string_view("V", 1), // 251
    std::string_view("SHIFT + OK = EXIT", 17), // 252
};

// Each array decays to a pointer to its first row, so the size of 253 is no longer part of the
// type and the row check in Text is what keeps an index inside the array. The position in this
// list is the block number that Text looks up: 0 English, 1 French, 2 German, 3 Italian, 4
// Spanish, 5 Portuguese, the same order as the language names in rows 0-5. Since the element types
// are identical, swapping two entries would compile and simply show the wrong language. A further
// language needs a larger array bound as well as a new entry.
constexpr const std::string_view* kBlocks[6] = {kLdTexts0, kLdTexts1, kLdTexts2,
                                                kLdTexts3, kLdTexts4, kLdTexts5};

} // namespace

// Looks a text up in two steps, first the block for the language now set in g_fw, then the row
// within it. Nothing is copied: the view points at a string literal, which lives as long as the
// program's code and data, so a caller may keep it and must not free it. Use size() rather than
// treating data() as a C string, since row 178 holds a zero byte as its content. A view kept
// across a language change goes on showing the old language, so text has to be fetched again for a
// redraw.
std::string_view Text(uint16_t row)
{
    // The row is unsigned, so this one comparison covers the whole range: 252 is the last row
    // served, while 253 and up to 65535 give an empty view with a null data pointer. No table row
    // is empty, the shortest being one byte and the blank ones holding real spaces, so an empty
    // result means the row was out of range. kTextRows and the literal 253 in the six array
    // declarations are separate numbers; if kTextRows alone were raised, this test would let reads
    // run past the end of an array.
    if (row >= kTextRows)
        return {};
    // The language is read from g_fw on each call and not cached, so a change takes effect with
    // the next lookup. The stored value is a slot, not a block number, and goes through
    // TextBlockOfSlot first; using it directly as an index would skip that mapping. The result has
    // to be 0 to 5, as kBlocks has six entries and only the row is checked in this function. With
    // block 1 and row 51 the lookup gives RUN from kLdTexts1; with block 2 and row 35 it gives
    // NEIN, length 4.
    return kBlocks[panel::TextBlockOfSlot(g_fw.language)][row];
}

} // namespace quarn::sim::ladder
