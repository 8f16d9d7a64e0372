#pragma once

class MSDocument;

// The Paste command of a document window: the layers on the general pasteboard go onto the document's
// current page and become its selection.
class MSPasteAction
{
public:
    explicit MSPasteAction(MSDocument* document) : m_document(document) {}
    // False when there was nothing to paste or nowhere to paste it.
    bool performAction();

private:
    MSDocument* m_document;
};
