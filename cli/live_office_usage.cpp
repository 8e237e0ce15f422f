/*
 * Defines the help text of the two live offices as constants whose views point at string literals,
 * so they stay valid for the whole run. The included header's extern declarations give these const
 * objects external linkage.
 */
#include "cli/live_office_usage.h"

namespace verdaxo {

// Only the comma parts synopsis from options; adjacent literals join into one.
const LiveOfficeUsage kCalcUsage = {
    "  verdaxo-cli [--title ТЕКСТ] --calc [--connect СОЕДИНЕНИЕ] (ФАЙЛ... | --folder ПАПКА)\n",
    "  --calc               заполнить новый документ LibreOffice Calc у вас на\n"
    "                       глазах и оставить его открытым, не сохраняя (вместо\n"
    "                       --output)\n"
    "  --connect СОЕДИНЕНИЕ с --calc: офис, ожидающий по этому соединению UNO\n"
    "                       (pipe,name=ИМЯ или socket,host=УЗЕЛ,port=ПОРТ); без\n"
    "                       него используется запущенный LibreOffice или\n"
    "                       запускается новый\n"};

const LiveOfficeUsage kExcelUsage = {
    "  verdaxo-cli [--title ТЕКСТ] --excel (ФАЙЛ... | --folder ПАПКА)\n",
    "  --excel              заполнить новую книгу Excel у вас на глазах и оставить\n"
    "                       её открытой, не сохраняя (вместо --output)\n"};

}  // namespace verdaxo
