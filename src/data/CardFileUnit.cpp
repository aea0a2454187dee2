// The access card list file (.acd) of TDevice_ZAN64S.

#include "DataFileUnit.h"
#include "DeviceDataUnit.h"

// Writes one Access element per entry under Root/AccessControl, with both manager cards as
// attributes of AccessControl. Every entry of CardList must hold an object, since each one is
// dereferenced.
void TDevice_ZAN64S::SaveCardList(const TCardList &CardList, const QString &ManagerCard_Add,
                                  const QString &ManagerCard_Del, const QString &FileName)
{
    TXmlTextWriter writer;
    writer.StartElement(QStringLiteral("Root"));
    writer.StartElement(QStringLiteral("AccessControl"));
    writer.Attribute(QStringLiteral("MCard_Add"), ManagerCard_Add);
    writer.Attribute(QStringLiteral("MCard_Del"), ManagerCard_Del);
    for (int i = 0; i < CardList.Count(); ++i) {
        const TCardItem &card = *CardList.Objects(i);
        writer.StartElement(QStringLiteral("Access"));
        writer.Attribute(QStringLiteral("CardNo"), card.CardNo());
        writer.Attribute(QStringLiteral("UserCode"), card.UserCode());
        writer.Attribute(QStringLiteral("CardOwner"), card.CardOwner());
        writer.EndElement();
    }
    WriteDataFile(writer, FileName);
}

// A missing file gives an empty list and leaves both manager-card texts as the caller passed them.
std::unique_ptr<TCardList> TDevice_ZAN64S::LoadCardList(const QString &FileName, QString &ManagerCard_Add,
                                                        QString &ManagerCard_Del)
{
    auto cards = std::make_unique<TCardList>();
    if (!DataFileExists(FileName))
        return cards;
    const QDomDocument doc = ReadDataFile(FileName);
    const QDomElement root = RequiredElement(doc, QStringLiteral("Root"));
    const QDomElement access = RequiredElement(root, QStringLiteral("AccessControl"));
    // QDomElement::attribute gives an empty text for an absent attribute, so a missing manager
    // card or CardNo reads as empty rather than failing.
    ManagerCard_Add = access.attribute(QStringLiteral("MCard_Add"));
    ManagerCard_Del = access.attribute(QStringLiteral("MCard_Del"));
    // Every child element is a card, whatever its name; comments and the like are skipped.
    for (QDomElement entry = access.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        const QString cardNo = entry.attribute(QStringLiteral("CardNo"));
        // Values are taken unchecked, and duplicates are kept, each keyed by its card number text.
        // The constructor takes the user code first, then the card number, then the owner.
        cards->AddObject(cardNo,
                         std::make_unique<TCardItem>(entry.attribute(QStringLiteral("UserCode")), cardNo,
                                                     entry.attribute(QStringLiteral("CardOwner"))));
    }
    return cards;
}
