#pragma once
// The program's code page 437 text as the outputs people read take it:
// UTF-8, exactly as the print spooler and any Linux editor want it, one
// character for each character (so the columns stay), the line and page
// controls as the output wrote them.
#include <string>
#include <string_view>

namespace tally {

// Text that comes out of fields (a report or list line): every control byte
// 0x00-0x1F becomes a blank, as zero bytes always did, so nothing a field
// holds can end a line or a page or drive the printer.
void AppendFieldText(std::string& out, std::string_view cp437);

// Text that carries its own line and page controls (a manual's lines): CR,
// LF, FF and Tab kept, the other control bytes as their glyphs.
void AppendPrinterText(std::string& out, std::string_view cp437);

}  // namespace tally
