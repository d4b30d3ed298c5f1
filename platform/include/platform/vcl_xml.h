// The XML document component over TinyXML: a document loaded from and saved to its own file
// name, whose nodes are reached through child lists. An element asked for by name that does
// not exist is created empty in place; an attribute that does not exist reads as null; every
// value is text. Failures are thrown, as the component raises them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

class TiXmlNode;
class TiXmlDocument;

// An attribute's value: its text, or null when the attribute does not exist.
using TXMLValue = std::optional<std::string>;

// Raised when the file cannot be loaded or parsed, or the document is used while closed.
class EDOMParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Raised when a null value is turned into text.
class EVariantTypeCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Raised for a child position outside the list.
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Raised when the document cannot be written.
class EFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of a value; EVariantTypeCastError for null.
std::string VarToText(const TXMLValue& value);

class TXMLNodeList;

// One element of the document (a light handle: copies name the same element).
class TXMLNode {
public:
    explicit TXMLNode(TiXmlNode* node) : node(node) {}

    std::string NodeName() const;
    TXMLNodeList ChildNodes() const;
    TXMLValue GetAttribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::string& value);

private:
    TiXmlNode* node;
};

// The child elements of a document or element, in document order.
class TXMLNodeList {
public:
    explicit TXMLNodeList(TiXmlNode* owner) : owner(owner) {}

    int Count() const;
    // The first child element of that name, created empty at the end when there is none.
    TXMLNode operator[](const std::string& name) const;
    // The child element at a 0-based position; EListError outside the list.
    TXMLNode operator[](int position) const;

private:
    TiXmlNode* owner;
};

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    const std::string& FileName() const { return fileName; }
    void SetFileName(const std::string& name) { fileName = name; }

    // Loads the file; EDOMParseError when it cannot be read or parsed (the document stays closed).
    void Open();
    // Discards the loaded document without saving it.
    void Close();
    bool Active() const;

    // The document's own child list (its root element); EDOMParseError while closed.
    TXMLNodeList ChildNodes() const;

    // Writes the whole document to its file name: into a temporary file in the same folder,
    // renamed over the file, so that a failed write never leaves a truncated file behind.
    // EFileWriteError when it cannot be written; EDOMParseError while closed.
    void SaveToFile() const;

private:
    std::string fileName;
    TiXmlDocument* document = nullptr; // owned; null while closed
};
