#pragma once

// The window's document workspace as navigation sees it: opening a document
// and stepping through the document-level history. The shell installs one
// in AppState; without a window there is none.

#include <cstdint>
#include <string_view>

namespace ui2 {
class UIContext;
}

namespace app {

class IDocumentWorkspace {
public:
    virtual ~IDocumentWorkspace() = default;
    // A normal open: the text, the image, or a message why not.
    virtual void open_document(ui2::UIContext& ui, std::string_view path) = 0;
    // Opens the document and records it in the document history.
    virtual void open_document_with_history(ui2::UIContext& ui, std::string_view path) = 0;
    virtual void document_back(ui2::UIContext& ui) = 0;
    virtual void document_forward(ui2::UIContext& ui) = 0;
    virtual void document_jump(ui2::UIContext& ui, std::int64_t entries) = 0;
};

}  // namespace app
