#pragma once

// A Word (.docx) template filled in place of Word automation: placeholders replaced inside single text
// runs, the template's page copied for further pages, table cells filled by table and cell number, and the
// result saved as a new document. Tables, rows and cells count from 1, as Word counts them.

#include <QDomDocument>
#include <QString>

#include <optional>

namespace zkw::office {

class DocxDocument {
public:
    // Reads the template's main part; nothing when the file is missing or not a Word document.
    static std::optional<DocxDocument> open(const QString& templateFile, QString* error = nullptr);

    // Replaces every occurrence inside any one text run; returns how many were replaced.
    int replaceAll(const QString& placeholder, const QString& text);
    // Replaces the first occurrence in document order; false when there is none left.
    bool replaceFirst(const QString& placeholder, const QString& text);
    // Appends `copies` copies of the page (the whole body as it stands), each starting on a new page.
    void repeatPage(int copies);

    int tableCount() const;
    // Sets the text of cell (row, col) of the table-th table: the cell keeps its first paragraph's layout and
    // its first run's font; fontPoints > 0 sets the size. False when there is no such cell.
    bool setCellText(int table, int row, int col, const QString& text, double fontPoints = 0);
    QString cellText(int table, int row, int col) const;

    // All text of the body, paragraphs joined by line feeds.
    QString text() const;

    // Writes the template with the filled main part under fileName (replaced only when complete).
    bool saveAs(const QString& fileName, QString* error = nullptr) const;

private:
    DocxDocument() = default;
    QDomElement cell(int table, int row, int col) const;

    QString templateFile_;
    QDomDocument doc_;
};

} // namespace zkw::office
