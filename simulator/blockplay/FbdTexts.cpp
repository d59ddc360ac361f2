// The FBD flavour's LCD texts: 165 rows in six languages, in the module's own
// character codes (bytes above 0x7F are LCD glyphs).
#include "FbdPanel.h"

#include "Firmware.h"
#include "PanelScreens.h"

namespace quarn::sim::fbd {

namespace {

// One array per language, in the
// order English, French, German, Italian, Spanish, Portuguese.
constexpr std::string_view kFbdTexts0[165] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("INPUTS-OUTPUTS", 14), // 6
    std::string_view("FBD DISPLAY", 11), // 7
    std::string_view("PARAMETERS", 10), // 8
    std::string_view("RUN / STOP", 10), // 9
    std::string_view("CONFIGURATION", 13), // 10
    std::string_view("TRANSFER", 8), // 11
    std::string_view("VERSION", 7), // 12
    std::string_view("FAULT", 5), // 13
    std::string_view("PASSWORD", 8), // 14
    std::string_view("LANGUAGE", 8), // 15
    std::string_view("FILTER", 6), // 16
    std::string_view("CHANGE  D/H", 11), // 17
    std::string_view("CHANGE SUMM/WINT", 16), // 18
    std::string_view("CYCLE & WATCHDOG", 16), // 19
    std::string_view("CYCLE", 5), // 20
    std::string_view("WATCHDOG", 8), // 21
    std::string_view("MODULE", 6), // 22
    std::string_view("MEMORY", 6), // 23
    std::string_view(">", 1), // 24
    std::string_view("HARDWARE", 8), // 25
    std::string_view("FIRMWARE", 8), // 26
    std::string_view("FBD FUNC", 8), // 27
    std::string_view("CONFIRM CHANGES\077", 16), // 28
    std::string_view("PROG.", 5), // 29
    std::string_view("YES", 3), // 30
    std::string_view("NO", 2), // 31
    std::string_view("CAL", 3), // 32
    std::string_view("secs/WK", 7), // 33
    std::string_view("NO", 2), // 34
    std::string_view("EUROPE", 6), // 35
    std::string_view("GB", 2), // 36
    std::string_view("USA", 3), // 37
    std::string_view("OTHER ZONE", 10), // 38
    std::string_view("SUMMER", 6), // 39
    std::string_view("WINTER", 6), // 40
    std::string_view("M:", 2), // 41
    std::string_view("S:", 2), // 42
    std::string_view("ERROR", 5), // 43
    std::string_view("NO MEMORY", 9), // 44
    std::string_view("FOR SAVE", 8), // 45
    std::string_view("CONFIG INCOMPAT", 15), // 46
    std::string_view("RUN", 3), // 47
    std::string_view("STOP", 4), // 48
    std::string_view("MON", 3), // 49
    std::string_view("TUE", 3), // 50
    std::string_view("WED", 3), // 51
    std::string_view("THU", 3), // 52
    std::string_view("FRI", 3), // 53
    std::string_view("SAT", 3), // 54
    std::string_view("SUN", 3), // 55
    std::string_view("SLOW", 4), // 56
    std::string_view("FAST", 4), // 57
    std::string_view("COUNTER", 7), // 58
    std::string_view("QUARN", 5), // 59
    std::string_view("INACTIVE", 8), // 60
    std::string_view("ALARM", 5), // 61
    std::string_view("ERROR", 5), // 62
    std::string_view("OFF", 3), // 63
    std::string_view("ON", 2), // 64
    std::string_view("JAN", 3), // 65
    std::string_view("FEB", 3), // 66
    std::string_view("MAR", 3), // 67
    std::string_view("APR", 3), // 68
    std::string_view("MAY", 3), // 69
    std::string_view("JUN", 3), // 70
    std::string_view("JUL", 3), // 71
    std::string_view("AUG", 3), // 72
    std::string_view("SEP", 3), // 73
    std::string_view("OCT", 3), // 74
    std::string_view("NOV", 3), // 75
    std::string_view("DEC", 3), // 76
    std::string_view("MINUTES", 7), // 77
    std::string_view("ENTER", 5), // 78
    std::string_view("CLEAR", 5), // 79
    std::string_view("MISSING", 7), // 80
    std::string_view("EXT", 3), // 81
    std::string_view("OK", 2), // 82
    std::string_view("CONSTANT", 8), // 83
    std::string_view("TIME PROG", 9), // 84
    std::string_view("SETPOINT=", 9), // 85
    std::string_view("PULSE=", 6), // 86
    std::string_view("NO PARAMETER", 12), // 87
    std::string_view("TIMER LI", 8), // 88
    std::string_view("TIMER AC", 8), // 89
    std::string_view("TIMER BH", 8), // 90
    std::string_view("ACTIVE=", 7), // 91
    std::string_view("INACTIVE=", 9), // 92
    std::string_view("GAIN", 4), // 93
    std::string_view("S=", 2), // 94
    std::string_view("I=", 2), // 95
    std::string_view("A=", 2), // 96
    std::string_view("B=", 2), // 97
    std::string_view("C=", 2), // 98
    std::string_view("No", 2), // 99
    std::string_view("T:", 2), // 100
    std::string_view("-", 1), // 101
    std::string_view("W:", 2), // 102
    std::string_view("D:", 2), // 103
    std::string_view("NO TACK", 7), // 104
    std::string_view("NO FBD DISPLAY", 14), // 105
    std::string_view("CAM BLOC", 8), // 106
    std::string_view("STEP=", 5), // 107
    std::string_view("OUTPUTS:", 8), // 108
    std::string_view("s", 1), // 109
    std::string_view("/", 1), // 110
    std::string_view(">>>", 3), // 111
    std::string_view("N=", 2), // 112
    std::string_view(":", 1), // 113
    std::string_view("\077", 1), // 114
    std::string_view(".", 1), // 115
    std::string_view("0", 1), // 116
    std::string_view("1", 1), // 117
    std::string_view("2", 1), // 118
    std::string_view("3", 1), // 119
    std::string_view("4", 1), // 120
    std::string_view("5", 1), // 121
    std::string_view("6", 1), // 122
    std::string_view("7", 1), // 123
    std::string_view("8", 1), // 124
    std::string_view("9", 1), // 125
    std::string_view("\200", 1), // 126
    std::string_view("\201", 1), // 127
    std::string_view("\202", 1), // 128
    std::string_view("\203", 1), // 129
    std::string_view("\204", 1), // 130
    std::string_view("\205", 1), // 131
    std::string_view("\206", 1), // 132
    std::string_view("\207", 1), // 133
    std::string_view("\210", 1), // 134
    std::string_view("\211", 1), // 135
    std::string_view("FBD:", 4), // 136
    std::string_view("   ", 3), // 137
    std::string_view("UNIQUE", 6), // 138
    std::string_view("REPETITIVE", 10), // 139
    std::string_view("WIRE     =", 10), // 140
    std::string_view("FORMAT   =", 10), // 141
    std::string_view("BAUDS    =", 10), // 142
    std::string_view("PARITY   =", 10), // 143
    std::string_view("ADDRESS  =", 10), // 144
    std::string_view("2", 1), // 145
    std::string_view("4", 1), // 146
    std::string_view("RTU", 3), // 147
    std::string_view("ASCII", 5), // 148
    std::string_view("NO", 2), // 149
    std::string_view("EVEN", 4), // 150
    std::string_view("ODD", 3), // 151
    std::string_view("1200", 4), // 152
    std::string_view("2400", 4), // 153
    std::string_view("4800", 4), // 154
    std::string_view("9600", 4), // 155
    std::string_view("19200", 5), // 156
    std::string_view("28800", 5), // 157
    std::string_view("38400", 5), // 158
    std::string_view("57600", 5), // 159
    std::string_view("INIT. MODBUS", 12), // 160
    std::string_view("x10mS", 5), // 161
    std::string_view("V", 1), // 162
    std::string_view("FAST COUNT", 10), // 163
    std::string_view("SHIFT + OK = EXIT", 17), // 164
};

constexpr std::string_view kFbdTexts1[165] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("ENTREES-SORTIES", 15), // 6
    std::string_view("FBD DISPLAY", 11), // 7
    std::string_view("PARAMETRES", 10), // 8
    std::string_view("RUN / STOP", 10), // 9
    std::string_view("CONFIGURATION", 13), // 10
    std::string_view("TRANSFERT", 9), // 11
    std::string_view("VERSION", 7), // 12
    std::string_view("DEFAUT", 6), // 13
    std::string_view("MOT DE PASSE", 12), // 14
    std::string_view("LANGUE", 6), // 15
    std::string_view("FILTRE", 6), // 16
    std::string_view("CHANGER J/H", 11), // 17
    std::string_view("CHANGER ETE/HIV", 15), // 18
    std::string_view("CYCLE & WATCHDOG", 16), // 19
    std::string_view("CYCLE =", 7), // 20
    std::string_view("WATCHDOG", 8), // 21
    std::string_view("MODULE", 6), // 22
    std::string_view("MEMOIRE", 7), // 23
    std::string_view(">", 1), // 24
    std::string_view("MATERIEL", 8), // 25
    std::string_view("FIRMWARE", 8), // 26
    std::string_view("FONC FBD", 8), // 27
    std::string_view("VALIDER MODIF. \077", 16), // 28
    std::string_view("PROG.", 5), // 29
    std::string_view("OUI", 3), // 30
    std::string_view("NON", 3), // 31
    std::string_view("CAL", 3), // 32
    std::string_view("secs/WK", 7), // 33
    std::string_view("NO", 2), // 34
    std::string_view("EUROPE", 6), // 35
    std::string_view("GB", 2), // 36
    std::string_view("USA", 3), // 37
    std::string_view("OTHER ZONE", 10), // 38
    std::string_view("ETE", 3), // 39
    std::string_view("HIVER", 5), // 40
    std::string_view("M:", 2), // 41
    std::string_view("S:", 2), // 42
    std::string_view("ERREUR", 6), // 43
    std::string_view("NO MEMORY", 9), // 44
    std::string_view("FOR SAVE", 8), // 45
    std::string_view("CONFIG INCOMPAT", 15), // 46
    std::string_view("RUN", 3), // 47
    std::string_view("STOP", 4), // 48
    std::string_view("LUN", 3), // 49
    std::string_view("MAR", 3), // 50
    std::string_view("MER", 3), // 51
    std::string_view("JEU", 3), // 52
    std::string_view("VEN", 3), // 53
    std::string_view("SAM", 3), // 54
    std::string_view("DIM", 3), // 55
    std::string_view("SLOW", 4), // 56
    std::string_view("FAST", 4), // 57
    std::string_view("COUNTER", 7), // 58
    std::string_view("QUARN", 5), // 59
    std::string_view("INACTIF", 7), // 60
    std::string_view("ALARME", 6), // 61
    std::string_view("ERREUR", 6), // 62
    std::string_view("OFF", 3), // 63
    std::string_view("ON", 2), // 64
    std::string_view("JAN", 3), // 65
    std::string_view("FEV", 3), // 66
    std::string_view("MAR", 3), // 67
    std::string_view("AVR", 3), // 68
    std::string_view("MAI", 3), // 69
    std::string_view("JUI", 3), // 70
    std::string_view("JUL", 3), // 71
    std::string_view("AOU", 3), // 72
    std::string_view("SEP", 3), // 73
    std::string_view("OCT", 3), // 74
    std::string_view("NOV", 3), // 75
    std::string_view("DEC", 3), // 76
    std::string_view("MINUTES", 7), // 77
    std::string_view("ENTRER", 6), // 78
    std::string_view("EFFACER", 7), // 79
    std::string_view("ABSENT", 6), // 80
    std::string_view("EXT", 3), // 81
    std::string_view("OK", 2), // 82
    std::string_view("CONSTANT", 8), // 83
    std::string_view("TIME PROG", 9), // 84
    std::string_view("SETPOINT=", 9), // 85
    std::string_view("PULSE=", 6), // 86
    std::string_view("NO PARAMETER", 12), // 87
    std::string_view("TIMER LI", 8), // 88
    std::string_view("TIMER AC", 8), // 89
    std::string_view("TIMER BH", 8), // 90
    std::string_view("ACTIVE=", 7), // 91
    std::string_view("INACTIVE=", 9), // 92
    std::string_view("GAIN", 4), // 93
    std::string_view("S=", 2), // 94
    std::string_view("I=", 2), // 95
    std::string_view("A=", 2), // 96
    std::string_view("B=", 2), // 97
    std::string_view("C=", 2), // 98
    std::string_view("No", 2), // 99
    std::string_view("T:", 2), // 100
    std::string_view("-", 1), // 101
    std::string_view("W:", 2), // 102
    std::string_view("D:", 2), // 103
    std::string_view("TAQUET INEXISTANT", 17), // 104
    std::string_view("PAS DE FBD DISPLAY", 18), // 105
    std::string_view("CAM BLOC", 8), // 106
    std::string_view("STEP=", 5), // 107
    std::string_view("OUTPUTS:", 8), // 108
    std::string_view("s", 1), // 109
    std::string_view("/", 1), // 110
    std::string_view(">>>", 3), // 111
    std::string_view("N=", 2), // 112
    std::string_view(":", 1), // 113
    std::string_view("\077", 1), // 114
    std::string_view(".", 1), // 115
    std::string_view("0", 1), // 116
    std::string_view("1", 1), // 117
    std::string_view("2", 1), // 118
    std::string_view("3", 1), // 119
    std::string_view("4", 1), // 120
    std::string_view("5", 1), // 121
    std::string_view("6", 1), // 122
    std::string_view("7", 1), // 123
    std::string_view("8", 1), // 124
    std::string_view("9", 1), // 125
    std::string_view("\200", 1), // 126
    std::string_view("\201", 1), // 127
    std::string_view("\202", 1), // 128
    std::string_view("\203", 1), // 129
    std::string_view("\204", 1), // 130
    std::string_view("\205", 1), // 131
    std::string_view("\206", 1), // 132
    std::string_view("\207", 1), // 133
    std::string_view("\210", 1), // 134
    std::string_view("\211", 1), // 135
    std::string_view("FBD:", 4), // 136
    std::string_view("   ", 3), // 137
    std::string_view("UNIQUE", 6), // 138
    std::string_view("REPETITIF", 9), // 139
    std::string_view("FILS     =", 10), // 140
    std::string_view("FORMAT   =", 10), // 141
    std::string_view("BAUDS    =", 10), // 142
    std::string_view("PARITE   =", 10), // 143
    std::string_view("ADRESSE  =", 10), // 144
    std::string_view("2", 1), // 145
    std::string_view("4", 1), // 146
    std::string_view("RTU", 3), // 147
    std::string_view("ASCII", 5), // 148
    std::string_view("AUCUNE", 6), // 149
    std::string_view("PAIRE", 5), // 150
    std::string_view("IMPAIRE", 7), // 151
    std::string_view("1200", 4), // 152
    std::string_view("2400", 4), // 153
    std::string_view("4800", 4), // 154
    std::string_view("9600", 4), // 155
    std::string_view("19200", 5), // 156
    std::string_view("28800", 5), // 157
    std::string_view("38400", 5), // 158
    std::string_view("57600", 5), // 159
    std::string_view("INIT. MODBUS", 12), // 160
    std::string_view("x10mS", 5), // 161
    std::string_view("V", 1), // 162
    std::string_view("CPT RAPIDE", 10), // 163
    std::string_view("SHIFT + OK = EXIT", 17), // 164
};

// German. The second argument is the number of bytes the view covers, and nothing compares it with
// the literal, so it has to be counted again whenever a text changes. An octal escape counts as
// one byte: row 79 is L, one glyph, then SCHEN, hence 7. A count too small cuts the text short on
// the LCD, and one too large takes in the terminating zero or runs past the literal. Codes below
// 0x80 can depart from ASCII as well: the ^ that opens row 11 stands in the place of a letter and
// is no typing error.
constexpr std::string_view kFbdTexts2[165] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("EIN-/AUSG\372NGE", 13), // 6
    std::string_view("FBD DISPLAY", 11), // 7
    std::string_view("PARAMETER", 9), // 8
    std::string_view("RUN / STOP", 10), // 9
    std::string_view("KONFIGURATION", 13), // 10
    std::string_view("^BERTRAGUNG", 11), // 11
    std::string_view("VERSION", 7), // 12
    std::string_view("FEHLER", 6), // 13
    std::string_view("KENNWORT", 8), // 14
    std::string_view("SPRACHE", 7), // 15
    std::string_view("FILTER", 6), // 16
    std::string_view("\372NDERN T/H", 10), // 17
    std::string_view("\372NDERN SOM/WIN", 14), // 18
    std::string_view("ZYKLUS & WATCHDOG", 17), // 19
    std::string_view("ZYKLUS", 6), // 20
    std::string_view("WATCHDOG", 8), // 21
    std::string_view("MODUL", 5), // 22
    std::string_view("SPEICHER", 8), // 23
    std::string_view(">", 1), // 24
    std::string_view("HARDWARE", 8), // 25
    std::string_view("FIRMWARE", 8), // 26
    std::string_view("FUNK.FBD", 8), // 27
    std::string_view("\372ND. BEST\372TIGEN\077", 16), // 28
    std::string_view("PROG.", 5), // 29
    std::string_view("JA", 2), // 30
    std::string_view("NEIN", 4), // 31
    std::string_view("CAL", 3), // 32
    std::string_view("secs/WK", 7), // 33
    std::string_view("NO", 2), // 34
    std::string_view("EUROPE", 6), // 35
    std::string_view("GB", 2), // 36
    std::string_view("USA", 3), // 37
    std::string_view("OTHER ZONE", 10), // 38
    std::string_view("SOMMER", 6), // 39
    std::string_view("WINTER", 6), // 40
    std::string_view("M:", 2), // 41
    std::string_view("S:", 2), // 42
    std::string_view("FEHLER", 6), // 43
    std::string_view("NO MEMORY", 9), // 44
    std::string_view("FOR SAVE", 8), // 45
    std::string_view("CONFIG INCOMPAT", 15), // 46
    std::string_view("RUN", 3), // 47
    std::string_view("STOP", 4), // 48
    std::string_view("MON", 3), // 49
    std::string_view("DIE", 3), // 50
    std::string_view("MIT", 3), // 51
    std::string_view("DON", 3), // 52
    std::string_view("FRE", 3), // 53
    std::string_view("SAM", 3), // 54
    std::string_view("SON", 3), // 55
    std::string_view("SLOW", 4), // 56
    std::string_view("FAST", 4), // 57
    std::string_view("COUNTER", 7), // 58
    std::string_view("QUARN", 5), // 59
    std::string_view("INAKTIV", 7), // 60
    std::string_view("ALARM", 5), // 61
    std::string_view("FEHLER", 6), // 62
    std::string_view("OFF", 3), // 63
    std::string_view("ON", 2), // 64
    std::string_view("JAN", 3), // 65
    std::string_view("FEB", 3), // 66
    std::string_view("MAR", 3), // 67
    std::string_view("APR", 3), // 68
    std::string_view("MAI", 3), // 69
    std::string_view("JUN", 3), // 70
    std::string_view("JUL", 3), // 71
    std::string_view("AUG", 3), // 72
    std::string_view("SEP", 3), // 73
    std::string_view("OKT", 3), // 74
    std::string_view("NOV", 3), // 75
    std::string_view("DEZ", 3), // 76
    std::string_view("MINUTES", 7), // 77
    std::string_view("EINGEBEN", 8), // 78
    std::string_view("L\373SCHEN", 7), // 79
    std::string_view("NICHT VORHANDEN", 15), // 80
    std::string_view("EXT", 3), // 81
    std::string_view("OK", 2), // 82
    std::string_view("CONSTANT", 8), // 83
    std::string_view("TIME PROG", 9), // 84
    std::string_view("SETPOINT=", 9), // 85
    std::string_view("PULSE=", 6), // 86
    std::string_view("NO PARAMETER", 12), // 87
    std::string_view("TIMER LI", 8), // 88
    std::string_view("TIMER AC", 8), // 89
    std::string_view("TIMER BH", 8), // 90
    std::string_view("ACTIVE=", 7), // 91
    std::string_view("INACTIVE=", 9), // 92
    std::string_view("GAIN", 4), // 93
    std::string_view("S=", 2), // 94
    std::string_view("I=", 2), // 95
    std::string_view("A=", 2), // 96
    std::string_view("B=", 2), // 97
    std::string_view("C=", 2), // 98
    std::string_view("No", 2), // 99
    std::string_view("T:", 2), // 100
    std::string_view("-", 1), // 101
    std::string_view("W:", 2), // 102
    std::string_view("D:", 2), // 103
    std::string_view("KEIN ANSCHLAG", 13), // 104
    std::string_view("KEINE FBD-ANZ.", 14), // 105
    std::string_view("CAM BLOC", 8), // 106
    std::string_view("STEP=", 5), // 107
    std::string_view("OUTPUTS:", 8), // 108
    std::string_view("s", 1), // 109
    std::string_view("/", 1), // 110
    std::string_view(">>>", 3), // 111
    std::string_view("N=", 2), // 112
    std::string_view(":", 1), // 113
    std::string_view("\077", 1), // 114
    std::string_view(".", 1), // 115
    std::string_view("0", 1), // 116
    std::string_view("1", 1), // 117
    std::string_view("2", 1), // 118
    std::string_view("3", 1), // 119
    std::string_view("4", 1), // 120
    std::string_view("5", 1), // 121
    std::string_view("6", 1), // 122
    std::string_view("7", 1), // 123
    std::string_view("8", 1), // 124
    std::string_view("9", 1), // 125
    std::string_view("\200", 1), // 126
    std::string_view("\201", 1), // 127
    std::string_view("\202", 1), // 128
    std::string_view("\203", 1), // 129
    std::string_view("\204", 1), // 130
    std::string_view("\205", 1), // 131
    std::string_view("\206", 1), // 132
    std::string_view("\207", 1), // 133
    std::string_view("\210", 1), // 134
    std::string_view("\211", 1), // 135
    std::string_view("FBD:", 4), // 136
    std::string_view("   ", 3), // 137
    std::string_view("EINDEUTIG", 9), // 138
    std::string_view("WIEDERHOLEND", 12), // 139
    std::string_view("DR\372HTE   =", 10), // 140
    std::string_view("FORMAT   =", 10), // 141
    std::string_view("BAUDS    =", 10), // 142
    std::string_view("PARIT\372T  =", 10), // 143
    std::string_view("ADRESSE  =", 10), // 144
    std::string_view("2", 1), // 145
    std::string_view("4", 1), // 146
    std::string_view("RTU", 3), // 147
    std::string_view("ASCII", 5), // 148
    std::string_view("KEINE", 5), // 149
    std::string_view("GERADE", 6), // 150
    std::string_view("UNGERADE", 8), // 151
    std::string_view("1200", 4), // 152
    std::string_view("2400", 4), // 153
    std::string_view("4800", 4), // 154
    std::string_view("9600", 4), // 155
    std::string_view("19200", 5), // 156
    std::string_view("28800", 5), // 157
    std::string_view("38400", 5), // 158
    std::string_view("57600", 5), // 159
    std::string_view("INIT. MODBUS", 12), // 160
    std::string_view("x10mS", 5), // 161
    std::string_view("V", 1), // 162
    std::string_view("S. Z\372HLER", 9), // 163
    std::string_view("SHIFT + OK = EXIT", 17), // 164
};

// Italian. Widths matter where the panel draws at fixed positions. DrawMain puts the month at 21
// and the year at 25, so the three bytes of a month name fill 21 to 23; a name of five bytes would
// have its end overwritten by the year. The month rows 65 to 76 therefore have three bytes in
// every language. Row 136 likewise keeps its four bytes, since DrawDisplayScreen writes the block
// number from position 5. Messages drawn alone may differ in length: row 105 has 18 bytes here and
// 14 in English.
constexpr std::string_view kFbdTexts3[165] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("INGRESSI-USCITE", 15), // 6
    std::string_view("FBD DISPLAY", 11), // 7
    std::string_view("PARAMETRI", 9), // 8
    std::string_view("RUN / STOP", 10), // 9
    std::string_view("CONFIGURAZIONE", 14), // 10
    std::string_view("TRASFERIMENTO", 13), // 11
    std::string_view("VERSIONE", 8), // 12
    std::string_view("DEFAULT", 7), // 13
    std::string_view("PASSWORD", 8), // 14
    std::string_view("LINGUA", 6), // 15
    std::string_view("FILTRO", 6), // 16
    std::string_view("CARICA G/H", 10), // 17
    std::string_view("MODIFICA EST/INV", 16), // 18
    std::string_view("CYCLO & WATCHDOG", 16), // 19
    std::string_view("CICLO", 5), // 20
    std::string_view("WATCHDOG", 8), // 21
    std::string_view("MODULO", 6), // 22
    std::string_view("MEMORIA", 7), // 23
    std::string_view(">", 1), // 24
    std::string_view("HARDWARE", 8), // 25
    std::string_view("FIRMWARE", 8), // 26
    std::string_view("FUNZ FBD", 8), // 27
    std::string_view("CONFERMA MODIF. \077", 17), // 28
    std::string_view("PROG.", 5), // 29
    std::string_view("S\314", 2), // 30
    std::string_view("NO", 2), // 31
    std::string_view("CAL", 3), // 32
    std::string_view("secs/WK", 7), // 33
    std::string_view("NO", 2), // 34
    std::string_view("EUROPE", 6), // 35
    std::string_view("GB", 2), // 36
    std::string_view("USA", 3), // 37
    std::string_view("OTHER ZONE", 10), // 38
    std::string_view("ESTATE", 6), // 39
    std::string_view("INVERNO", 7), // 40
    std::string_view("M:", 2), // 41
    std::string_view("S:", 2), // 42
    std::string_view("ERRORE", 6), // 43
    std::string_view("NO MEMORY", 9), // 44
    std::string_view("FOR SAVE", 8), // 45
    std::string_view("CONFIG INCOMPAT", 15), // 46
    std::string_view("RUN", 3), // 47
    std::string_view("STOP", 4), // 48
    std::string_view("LUN", 3), // 49
    std::string_view("MAR", 3), // 50
    std::string_view("MER", 3), // 51
    std::string_view("GIO", 3), // 52
    std::string_view("VEN", 3), // 53
    std::string_view("SAB", 3), // 54
    std::string_view("DOM", 3), // 55
    std::string_view("SLOW", 4), // 56
    std::string_view("FAST", 4), // 57
    std::string_view("COUNTER", 7), // 58
    std::string_view("QUARN", 5), // 59
    std::string_view("INATTIVO", 8), // 60
    std::string_view("ALLARME", 7), // 61
    std::string_view("ERRORE", 6), // 62
    std::string_view("OFF", 3), // 63
    std::string_view("ON", 2), // 64
    std::string_view("GEN", 3), // 65
    std::string_view("FEB", 3), // 66
    std::string_view("MAR", 3), // 67
    std::string_view("APR", 3), // 68
    std::string_view("MAG", 3), // 69
    std::string_view("GIU", 3), // 70
    std::string_view("LUG", 3), // 71
    std::string_view("AGO", 3), // 72
    std::string_view("SET", 3), // 73
    std::string_view("OTT", 3), // 74
    std::string_view("NOV", 3), // 75
    std::string_view("DIC", 3), // 76
    std::string_view("MINUTES", 7), // 77
    std::string_view("IMMETTER", 8), // 78
    std::string_view("CANCELLA", 8), // 79
    std::string_view("ASSENTE", 7), // 80
    std::string_view("EXT", 3), // 81
    std::string_view("OK", 2), // 82
    std::string_view("CONSTANT", 8), // 83
    std::string_view("TIME PROG", 9), // 84
    std::string_view("SETPOINT=", 9), // 85
    std::string_view("PULSE=", 6), // 86
    std::string_view("NO PARAMETER", 12), // 87
    std::string_view("TIMER LI", 8), // 88
    std::string_view("TIMER AC", 8), // 89
    std::string_view("TIMER BH", 8), // 90
    std::string_view("ACTIVE=", 7), // 91
    std::string_view("INACTIVE=", 9), // 92
    std::string_view("GAIN", 4), // 93
    std::string_view("S=", 2), // 94
    std::string_view("I=", 2), // 95
    std::string_view("A=", 2), // 96
    std::string_view("B=", 2), // 97
    std::string_view("C=", 2), // 98
    std::string_view("No", 2), // 99
    std::string_view("T:", 2), // 100
    std::string_view("-", 1), // 101
    std::string_view("W:", 2), // 102
    std::string_view("D:", 2), // 103
    std::string_view("ARRESTO INESIST.", 16), // 104
    std::string_view("NESSUN FBD DISPLAY", 18), // 105
    std::string_view("CAM BLOC", 8), // 106
    std::string_view("STEP=", 5), // 107
    std::string_view("OUTPUTS:", 8), // 108
    std::string_view("s", 1), // 109
    std::string_view("/", 1), // 110
    std::string_view(">>>", 3), // 111
    std::string_view("N=", 2), // 112
    std::string_view(":", 1), // 113
    std::string_view("\077", 1), // 114
    std::string_view(".", 1), // 115
    std::string_view("0", 1), // 116
    std::string_view("1", 1), // 117
    std::string_view("2", 1), // 118
    std::string_view("3", 1), // 119
    std::string_view("4", 1), // 120
    std::string_view("5", 1), // 121
    std::string_view("6", 1), // 122
    std::string_view("7", 1), // 123
    std::string_view("8", 1), // 124
    std::string_view("9", 1), // 125
    std::string_view("\200", 1), // 126
    std::string_view("\201", 1), // 127
    std::string_view("\202", 1), // 128
    std::string_view("\203", 1), // 129
    std::string_view("\204", 1), // 130
    std::string_view("\205", 1), // 131
    std::string_view("\206", 1), // 132
    std::string_view("\207", 1), // 133
    std::string_view("\210", 1), // 134
    std::string_view("\211", 1), // 135
    std::string_view("FBD:", 4), // 136
    std::string_view("   ", 3), // 137
    std::string_view("UNIVOCO", 7), // 138
    std::string_view("RIPETITIVO", 10), // 139
    std::string_view("FILI     =", 10), // 140
    std::string_view("FORMATO  =", 10), // 141
    std::string_view("BAUDS    =", 10), // 142
    std::string_view("PARIT\300   =", 10), // 143
    std::string_view("INDIRIZ. =", 10), // 144
    std::string_view("2", 1), // 145
    std::string_view("4", 1), // 146
    std::string_view("RTU", 3), // 147
    std::string_view("ASCII", 5), // 148
    std::string_view("NESSUN", 6), // 149
    std::string_view("PARI", 4), // 150
    std::string_view("DISPARI", 7), // 151
    std::string_view("1200", 4), // 152
    std::string_view("2400", 4), // 153
    std::string_view("4800", 4), // 154
    std::string_view("9600", 4), // 155
    std::string_view("19200", 5), // 156
    std::string_view("28800", 5), // 157
    std::string_view("38400", 5), // 158
    std::string_view("57600", 5), // 159
    std::string_view("INIT. MODBUS", 12), // 160
    std::string_view("x10mS", 5), // 161
    std::string_view("V", 1), // 162
    std::string_view("CONT.VELO.", 10), // 163
    std::string_view("SHIFT + OK = EXIT", 17), // 164
};

// Spanish. The labels of the block parameter screens are the same in all six tables, and LayOut
// relies on their width: row 107 (STEP=) fills columns 0 to 4 with its value at column 6, while
// rows 99, 102, 103 and 112 fill columns 0 and 1 with their values at column 3. A longer
// translation would run into the number. Rows 140 to 144 are padded with spaces to ten bytes,
// which keeps the equals sign in the same column in each language; a new wording has to keep that
// padding.
constexpr std::string_view kFbdTexts4[165] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("ENTRADAS-SALIDAS", 16), // 6
    std::string_view("FBD DISPLAY", 11), // 7
    std::string_view("PAR\342METROS", 10), // 8
    std::string_view("RUN / STOP", 10), // 9
    std::string_view("CONFIGURACI\344N", 13), // 10
    std::string_view("TRANSFERENCIA", 13), // 11
    std::string_view("VERSI\344N", 7), // 12
    std::string_view("FALLO", 5), // 13
    std::string_view("CONTRASE]A", 10), // 14
    std::string_view("IDIOMA", 6), // 15
    std::string_view("FILTRO", 6), // 16
    std::string_view("CAMBIAR D/H", 11), // 17
    std::string_view("CAMBIAR VER/INV", 15), // 18
    std::string_view("CYCLO & WATCHDOG", 16), // 19
    std::string_view("CICLO", 5), // 20
    std::string_view("WATCHDOG", 8), // 21
    std::string_view("M\344DULO", 6), // 22
    std::string_view("MEMORIA", 7), // 23
    std::string_view(">", 1), // 24
    std::string_view("MATERIAL", 8), // 25
    std::string_view("FIRMWARE", 8), // 26
    std::string_view("FUNC BDF", 8), // 27
    std::string_view("`VALIDAR MODIF.\077", 16), // 28
    std::string_view("PROG.", 5), // 29
    std::string_view("S\343", 2), // 30
    std::string_view("NO", 2), // 31
    std::string_view("CAL", 3), // 32
    std::string_view("secs/WK", 7), // 33
    std::string_view("NO", 2), // 34
    std::string_view("EUROPE", 6), // 35
    std::string_view("GB", 2), // 36
    std::string_view("USA", 3), // 37
    std::string_view("OTHER ZONE", 10), // 38
    std::string_view("VERANO", 6), // 39
    std::string_view("INVIERNO", 8), // 40
    std::string_view("M:", 2), // 41
    std::string_view("S:", 2), // 42
    std::string_view("ERROR", 5), // 43
    std::string_view("NO MEMORY", 9), // 44
    std::string_view("FOR SAVE", 8), // 45
    std::string_view("CONFIG INCOMPAT", 15), // 46
    std::string_view("RUN", 3), // 47
    std::string_view("STOP", 4), // 48
    std::string_view("LUN", 3), // 49
    std::string_view("MAR", 3), // 50
    std::string_view("MIE", 3), // 51
    std::string_view("JUE", 3), // 52
    std::string_view("VIE", 3), // 53
    std::string_view("SAB", 3), // 54
    std::string_view("DOM", 3), // 55
    std::string_view("SLOW", 4), // 56
    std::string_view("FAST", 4), // 57
    std::string_view("COUNTER", 7), // 58
    std::string_view("QUARN", 5), // 59
    std::string_view("INACTIVO", 8), // 60
    std::string_view("ALARMA", 6), // 61
    std::string_view("ERROR", 5), // 62
    std::string_view("OFF", 3), // 63
    std::string_view("ON", 2), // 64
    std::string_view("ENE", 3), // 65
    std::string_view("FEB", 3), // 66
    std::string_view("MAR", 3), // 67
    std::string_view("ABR", 3), // 68
    std::string_view("MAY", 3), // 69
    std::string_view("JUN", 3), // 70
    std::string_view("JUL", 3), // 71
    std::string_view("AGO", 3), // 72
    std::string_view("SEP", 3), // 73
    std::string_view("OCT", 3), // 74
    std::string_view("NOV", 3), // 75
    std::string_view("DIC", 3), // 76
    std::string_view("MINUTES", 7), // 77
    std::string_view("INTRODUC", 8), // 78
    std::string_view("ELIMINAR", 8), // 79
    std::string_view("AUSENTE", 7), // 80
    std::string_view("EXT", 3), // 81
    std::string_view("OK", 2), // 82
    std::string_view("CONSTANT", 8), // 83
    std::string_view("TIME PROG", 9), // 84
    std::string_view("SETPOINT=", 9), // 85
    std::string_view("PULSE=", 6), // 86
    std::string_view("NO PARAMETER", 12), // 87
    std::string_view("TIMER LI", 8), // 88
    std::string_view("TIMER AC", 8), // 89
    std::string_view("TIMER BH", 8), // 90
    std::string_view("ACTIVE=", 7), // 91
    std::string_view("INACTIVE=", 9), // 92
    std::string_view("GAIN", 4), // 93
    std::string_view("S=", 2), // 94
    std::string_view("I=", 2), // 95
    std::string_view("A=", 2), // 96
    std::string_view("B=", 2), // 97
    std::string_view("C=", 2), // 98
    std::string_view("No", 2), // 99
    std::string_view("T:", 2), // 100
    std::string_view("-", 1), // 101
    std::string_view("W:", 2), // 102
    std::string_view("D:", 2), // 103
    std::string_view("TOPE INEXISTENTE", 16), // 104
    std::string_view("SIN PANTALLA BDF", 16), // 105
    std::string_view("CAM BLOC", 8), // 106
    std::string_view("STEP=", 5), // 107
    std::string_view("OUTPUTS:", 8), // 108
    std::string_view("s", 1), // 109
    std::string_view("/", 1), // 110
    std::string_view(">>>", 3), // 111
    std::string_view("N=", 2), // 112
    std::string_view(":", 1), // 113
    std::string_view("\077", 1), // 114
    std::string_view(".", 1), // 115
    std::string_view("0", 1), // 116
    std::string_view("1", 1), // 117
    std::string_view("2", 1), // 118
    std::string_view("3", 1), // 119
    std::string_view("4", 1), // 120
    std::string_view("5", 1), // 121
    std::string_view("6", 1), // 122
    std::string_view("7", 1), // 123
    std::string_view("8", 1), // 124
    std::string_view("9", 1), // 125
    std::string_view("\200", 1), // 126
    std::string_view("\201", 1), // 127
    std::string_view("\202", 1), // 128
    std::string_view("\203", 1), // 129
    std::string_view("\204", 1), // 130
    std::string_view("\205", 1), // 131
    std::string_view("\206", 1), // 132
    std::string_view("\207", 1), // 133
    std::string_view("\210", 1), // 134
    std::string_view("\211", 1), // 135
    std::string_view("FBD:", 4), // 136
    std::string_view("   ", 3), // 137
    std::string_view("EXCLUSIVO", 9), // 138
    std::string_view("REPETITIVO", 10), // 139
    std::string_view("CABLES   =", 10), // 140
    std::string_view("FORMATO  =", 10), // 141
    std::string_view("BAUDIOS  =", 10), // 142
    std::string_view("PARIDAD  =", 10), // 143
    std::string_view("DIRECC.  =", 10), // 144
    std::string_view("2", 1), // 145
    std::string_view("4", 1), // 146
    std::string_view("RTU", 3), // 147
    std::string_view("ASCII", 5), // 148
    std::string_view("SIN", 3), // 149
    std::string_view("PAR", 3), // 150
    std::string_view("IMPAR", 5), // 151
    std::string_view("1200", 4), // 152
    std::string_view("2400", 4), // 153
    std::string_view("4800", 4), // 154
    std::string_view("9600", 4), // 155
    std::string_view("19200", 5), // 156
    std::string_view("28800", 5), // 157
    std::string_view("38400", 5), // 158
    std::string_view("57600", 5), // 159
    std::string_view("INIC. MODBUS", 12), // 160
    std::string_view("x10mS", 5), // 161
    std::string_view("V", 1), // 162
    std::string_view("CONT. R\342P.", 10), // 163
    std::string_view("SHIFT + OK = EXIT", 17), // 164
};

// Portuguese. Glyph bytes are written as three-digit octal escapes, which end after the third
// digit whatever follows. Row 10 shows why this counts: after \251 comes the letter A, and a
// hexadecimal escape would take that A as one more digit and no longer give the intended byte.
// With the octal form the row is nine letters, one glyph and two letters, 12 bytes in all.
constexpr std::string_view kFbdTexts5[165] = {
    std::string_view("ENGLISH", 7), // 0
    std::string_view("FRANCAIS", 8), // 1
    std::string_view("DEUTSCH", 7), // 2
    std::string_view("ITALIANO", 8), // 3
    std::string_view("ESPANOL", 7), // 4
    std::string_view("PORTUGUE", 8), // 5
    std::string_view("ENTRADAS-SA\343DAS", 15), // 6
    std::string_view("FBD DISPLAY", 11), // 7
    std::string_view("PARAMETROS", 10), // 8
    std::string_view("RUN / STOP", 10), // 9
    std::string_view("CONFIGURA\251AO", 12), // 10
    std::string_view("TRANSFER\306NCIA", 13), // 11
    std::string_view("VERSAO", 6), // 12
    std::string_view("DEFEITO", 7), // 13
    std::string_view("PALAVRA-PASSE", 13), // 14
    std::string_view("IDIOMA", 6), // 15
    std::string_view("FILTRO", 6), // 16
    std::string_view("ALTERAR D/H", 11), // 17
    std::string_view("VERAO/INVERNO", 13), // 18
    std::string_view("CYCLO & WATCHDOG", 16), // 19
    std::string_view("CICLO", 5), // 20
    std::string_view("WATCHDOG", 8), // 21
    std::string_view("M\344DULO", 6), // 22
    std::string_view("MEM\344RIA", 7), // 23
    std::string_view(">", 1), // 24
    std::string_view("HARDWARE", 8), // 25
    std::string_view("FIRMWARE", 8), // 26
    std::string_view("FUN\251.FBD", 8), // 27
    std::string_view("VALIDAR MODIF. \077", 16), // 28
    std::string_view("PROG.", 5), // 29
    std::string_view("SIM", 3), // 30
    std::string_view("NAO", 3), // 31
    std::string_view("CAL", 3), // 32
    std::string_view("secs/WK", 7), // 33
    std::string_view("NO", 2), // 34
    std::string_view("EUROPE", 6), // 35
    std::string_view("GB", 2), // 36
    std::string_view("USA", 3), // 37
    std::string_view("OTHER ZONE", 10), // 38
    std::string_view("VERAO", 5), // 39
    std::string_view("INVERNO", 7), // 40
    std::string_view("M:", 2), // 41
    std::string_view("S:", 2), // 42
    std::string_view("ERRO", 4), // 43
    std::string_view("NO MEMORY", 9), // 44
    std::string_view("FOR SAVE", 8), // 45
    std::string_view("CONFIG INCOMPAT", 15), // 46
    std::string_view("RUN", 3), // 47
    std::string_view("STOP", 4), // 48
    std::string_view("SEG", 3), // 49
    std::string_view("TER", 3), // 50
    std::string_view("QUA", 3), // 51
    std::string_view("QUI", 3), // 52
    std::string_view("SEX", 3), // 53
    std::string_view("S\342B", 3), // 54
    std::string_view("DOM", 3), // 55
    std::string_view("SLOW", 4), // 56
    std::string_view("FAST", 4), // 57
    std::string_view("COUNTER", 7), // 58
    std::string_view("QUARN", 5), // 59
    std::string_view("INACTIVO", 8), // 60
    std::string_view("ALARME", 6), // 61
    std::string_view("ERRO", 4), // 62
    std::string_view("OFF", 3), // 63
    std::string_view("ON", 2), // 64
    std::string_view("JAN", 3), // 65
    std::string_view("FEV", 3), // 66
    std::string_view("MAR", 3), // 67
    std::string_view("ABR", 3), // 68
    std::string_view("MAI", 3), // 69
    std::string_view("JUN", 3), // 70
    std::string_view("JUL", 3), // 71
    std::string_view("AGO", 3), // 72
    std::string_view("SET", 3), // 73
    std::string_view("OUT", 3), // 74
    std::string_view("NOV", 3), // 75
    std::string_view("DEZ", 3), // 76
    std::string_view("MINUTES", 7), // 77
    std::string_view("INTRODUZ", 8), // 78
    std::string_view("APAGAR", 6), // 79
    std::string_view("AUSENTE", 7), // 80
    std::string_view("EXT", 3), // 81
    std::string_view("OK", 2), // 82
    std::string_view("CONSTANT", 8), // 83
    std::string_view("TIME PROG", 9), // 84
    std::string_view("SETPOINT=", 9), // 85
    std::string_view("PULSE=", 6), // 86
    std::string_view("NO PARAMETER", 12), // 87
    std::string_view("TIMER LI", 8), // 88
    std::string_view("TIMER AC", 8), // 89
    std::string_view("TIMER BH", 8), // 90
    std::string_view("ACTIVE=", 7), // 91
    std::string_view("INACTIVE=", 9), // 92
    std::string_view("GAIN", 4), // 93
    std::string_view("S=", 2), // 94
    std::string_view("I=", 2), // 95
    std::string_view("A=", 2), // 96
    std::string_view("B=", 2), // 97
    std::string_view("C=", 2), // 98
    std::string_view("No", 2), // 99
    std::string_view("T:", 2), // 100
    std::string_view("-", 1), // 101
    std::string_view("W:", 2), // 102
    std::string_view("D:", 2), // 103
    std::string_view("TABULA\251AO INEXIST.", 18), // 104
    std::string_view("SEM FBD DISPLAY", 15), // 105
    std::string_view("CAM BLOC", 8), // 106
    std::string_view("STEP=", 5), // 107
    std::string_view("OUTPUTS:", 8), // 108
    std::string_view("s", 1), // 109
    std::string_view("/", 1), // 110
    std::string_view(">>>", 3), // 111
    std::string_view("N=", 2), // 112
    std::string_view(":", 1), // 113
    std::string_view("\077", 1), // 114
    std::string_view(".", 1), // 115
    std::string_view("0", 1), // 116
    std::string_view("1", 1), // 117
    std::string_view("2", 1), // 118
    std::string_view("3", 1), // 119
    std::string_view("4", 1), // 120
    std::string_view("5", 1), // 121
    std::string_view("6", 1), // 122
    std::string_view("7", 1), // 123
    std::string_view("8", 1), // 124
    std::string_view("9", 1), // 125
    std::string_view("\200", 1), // 126
    std::string_view("\201", 1), // 127
    std::string_view("\202", 1), // 128
    std::string_view("\203", 1), // 129
    std::string_view("\204", 1), // 130
    std::string_view("\205", 1), // 131
    std::string_view("\206", 1), // 132
    std::string_view("\207", 1), // 133
    std::string_view("\210", 1), // 134
    std::string_view("\211", 1), // 135
    std::string_view("FBD:", 4), // 136
    std::string_view("   ", 3), // 137
    std::string_view("\345NICO", 5), // 138
    std::string_view("REPETITIVO", 10), // 139
    std::string_view("FIOS     =", 10), // 140
    std::string_view("FORMATO  =", 10), // 141
    std::string_view("BAUDS    =", 10), // 142
    std::string_view("PARIDADE =", 10), // 143
    std::string_view("ENDERE\251O =", 10), // 144
    std::string_view("2", 1), // 145
    std::string_view("4", 1), // 146
    std::string_view("RTU", 3), // 147
    std::string_view("ASCII", 5), // 148
    std::string_view("NENHUMA", 7), // 149
    std::string_view("PAR", 3), // 150
    std::string_view("\343MPAR", 5), // 151
    std::string_view("1200", 4), // 152
    std::string_view("2400", 4), // 153
    std::string_view("4800", 4), // 154
    std::string_view("9600", 4), // 155
    std::string_view("19200", 5), // 156
    std::string_view("28800", 5), // 157
    std::string_view("38400", 5), // 158
    std::string_view("57600", 5), // 159
    std::string_view("INIT. MODBUS", 12), // 160
    std::string_view("x10mS", 5), // 161
    std::string_view("V", 1), // 162
    std::string_view("CNT R\342PIDO", 10), // 163
    std::string_view("SHIFT + OK = EXIT", 17), // 164
};

// The tables in the order given above the first one, so index 0 is English and 5 Portuguese; Text
// picks one by the block number it gets from the panel code. Only pointers to the first rows are
// kept, which loses the array sizes, so the row has to be checked against kTextRows before use.
// That constant and the 165 of each table must change together. A table with too many rows does
// not compile, but one with too few does: the rows left out at its end become empty views.
constexpr const std::string_view* kBlocks[6] = {kFbdTexts0, kFbdTexts1, kFbdTexts2,
                                                kFbdTexts3, kFbdTexts4, kFbdTexts5};

} // namespace

// Looks the row up in the table of the language set at the moment of the call, so the screens
// follow a language change at their next drawing and no text has to be reloaded. Init also hands
// this function to the shared menu engine as g_menu.text, so menu items name their texts by the
// same row numbers. The view points into a string literal and stays valid while the library is
// loaded; the caller owns nothing and should use the view's length rather than look for a
// terminator.
std::string_view Text(uint16_t row)
{
    // Row 164 is the last one served; 165 and above give an empty view instead of a read past the
    // table. The unsigned type leaves no negative case. This does not catch a wrong row that is
    // still in range, which is why DrawMain limits the weekday and the month itself: a weekday of
    // 9 is taken as 6 and gives row 55, not row 58, which holds another text.
    if (row >= kTextRows)
        return {};
    // The language is held as a slot, not as an index into kBlocks, so it has to go through
    // TextBlockOfSlot first. The result is used unchecked and must lie between 0 and 5. With row
    // 72, block 1 gives AOU and block 2 gives AUG.
    return kBlocks[panel::TextBlockOfSlot(g_fw.language)][row];
}

} // namespace quarn::sim::fbd
