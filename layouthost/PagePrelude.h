#pragma once

#include <QString>

// The JavaScript that gives every engine, after the document prelude, the
// documents' pages, spreads, master spreads and sections, the application's
// PDF and JPEG export preferences and PDF export presets, the PDF and JPEG
// exports of "exportFile", and the enumerations they use. It is a function
// expression called with the global object, what the document prelude
// returned, the page objects and the export.
namespace layouthost::PagePrelude {

QString Text();

} // namespace layouthost::PagePrelude
