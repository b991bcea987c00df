#pragma once

#include <QString>

// The JavaScript that gives every engine the application's documents after the
// script prelude: "app.open", "app.documents", "app.activeDocument", document
// objects with their view preferences and styles, and the enumerations
// "MeasurementUnits", "RulerOrigin" and "SaveOptions". It is a function
// expression called with the global object, the open documents and the file
// primitives; it returns the document prototype and its helpers for the
// preludes installed after it.
namespace layouthost::DocumentPrelude {

QString Text();

} // namespace layouthost::DocumentPrelude
