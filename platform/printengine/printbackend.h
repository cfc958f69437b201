#pragma once

// Where a print engine's document goes: a preview window and a printer, a
// PDF file, or a recorder for tests. The engine builds the document; the
// backend shows, refreshes and prints it.

#include "platform/printengine/printdocument.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace brumeo {

class PrintEngine;

// Raised by every engine operation that cannot be carried out (no document
// open, a second open, a printer that fails).
class PrintEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ProgressState {
    bool open = false;
    QString text;
    int percent = 0;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;

    // A new document was opened on the engine; the backend may keep the
    // document to show or print it later.
    virtual void DocumentOpened(PrintEngine &engine, std::shared_ptr<const PrintDocument> doc) = 0;
    // Show (or, with show false, create hidden) the preview of the open
    // document, placed at the given screen rectangle in pixels.
    virtual void ShowPreview(const QRect &screenRect, bool show) = 0;
    // Show the pages written so far.
    virtual void Refresh() = 0;
    // Print the open document, first asking for the printer when withSetup.
    // A cancelled dialog prints nothing; a failing printer throws
    // PrintEngineError.
    virtual void Print(bool withSetup) = 0;
    // The document was closed on the engine.
    virtual void DocumentClosed() = 0;
    virtual void ProgressChanged(const ProgressState &state) = 0;
};

// Makes the backend of an engine that was given none. The program installs
// the preview-and-printer backend when it starts; tests hand their
// recorder to each engine. Returns the previous factory.
using PrintBackendFactory = std::function<std::shared_ptr<PrintBackend>()>;
PrintBackendFactory SetDefaultPrintBackend(PrintBackendFactory factory);

} // namespace brumeo
