// Access cards, 0xC0-0xC9.

#include "SimCommandFamiliesUnit.h"
#include "SimEncodingUnit.h"

namespace
{

// A 0xC1 frame index must be below 67.
constexpr int CardFrames = 67;

QByteArray Pv(const TSimDeviceState &state)
{
    return QByteArray(1, state.Identity.ParamVer);
}

TSimAnswer Done(const TSimDeviceState &state, bool success)
{
    // After the parameter version, '1' reports success and '0' failure.
    return SimReply(Pv(state) + (success ? '1' : '0'));
}

QByteArray CardBytes(quint32 cardNo)
{
    return SimPackedDecimal(cardNo, 4);
}

// One record of the card list: card number and user code; an empty slot
// reads FF FF, a slot whose card was deleted FF FE, in the user-code bytes.
QByteArray CardRecord(const TSimDeviceState &state, int slot)
{
    // A slot index at or past SimCardSlots reads as a default-constructed slot.
    const TSimCardSlot empty;
    const TSimCardSlot &card = slot < SimCardSlots ? state.Cards[slot] : empty;
    switch (card.State) {
    case TSimCardSlot::Used:
        return CardBytes(card.CardNo) + SimUserCodeBytes(card.UserCode);
    case TSimCardSlot::Deleted:
        return QByteArray(4, '\xFF') + "\xFF\xFE";
    case TSimCardSlot::Empty:
        break;
    }
    return QByteArray(6, '\xFF');
}

TSimAnswer CardListFrame(const TSimDeviceState &state, const QByteArray &payload)
{
    if (payload.size() < 2)
        return SimRefused();
    // The frame index is an offset byte in payload[1], which is echoed back after '1'. The frame
    // then covers SimCardsPerFrame consecutive slots starting at frame × SimCardsPerFrame, each
    // written as 6 bytes.
    const int frame = SimFromOffsetByte(payload[1]);
    if (frame >= CardFrames)
        return SimRefused();
    QByteArray reply = Pv(state) + '1' + payload[1];
    for (int i = 0; i < SimCardsPerFrame; ++i)
        reply += CardRecord(state, frame * SimCardsPerFrame + i);
    return SimReply(reply);
}

// Card numbers (and with recordSize 6 user codes) of a 0xC3/0xC4/0xC7 command;
// false when the payload is shorter than its count says or a number is malformed.
bool ReadCards(const QByteArray &payload, int recordSize, QList<TSimCardSlot> *cards)
{
    if (payload.size() < 2)
        return false;
    // The count in payload[1] is followed by that many records. Three records of 6 bytes need a
    // payload of at least 20 bytes.
    const int count = SimFromOffsetByte(payload[1]);
    if (payload.size() < 2 + count * recordSize)
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray record = payload.mid(2 + i * recordSize, recordSize);
        // Every parsed card is marked Used. With 4-byte records its user code is left at the
        // default.
        TSimCardSlot card{TSimCardSlot::Used};
        if (!SimReadPackedDecimal(record.left(4), &card.CardNo))
            return false;
        if (recordSize == 6)
            card.UserCode = SimUserCodeFromBytes(record[4], record[5]);
        cards->append(card);
    }
    return true;
}

TSimAnswer DeleteCards(TSimDeviceState &state, const QByteArray &payload)
{
    QList<TSimCardSlot> cards;
    if (!ReadCards(payload, 4, &cards))
        return SimRefused();
    // The reply always reports success, whether or not any of the cards were stored.
    for (const TSimCardSlot &card : cards)
        state.DeleteCard(card.CardNo);
    return Done(state, true);
}

TSimAnswer AddCards(TSimDeviceState &state, const QByteArray &payload)
{
    QList<TSimCardSlot> cards;
    if (!ReadCards(payload, 6, &cards))
        return SimRefused();
    bool stored = true;
    // The call comes before the &&, so every card is tried even after a failure. The reply is '0'
    // if any card could not be stored.
    for (const TSimCardSlot &card : cards)
        stored = state.StoreCard(card.CardNo, card.UserCode) && stored;
    return Done(state, stored);
}

TSimAnswer SetManagerCard(TSimDeviceState &state, const QByteArray &payload, quint32 *managerCard)
{
    quint32 cardNo = 0;
    // Bytes 1–4 hold the card number in packed decimal. It is written through managerCard into
    // whichever manager field the caller picked.
    if (payload.size() < 5 || !SimReadPackedDecimal(payload.mid(1, 4), &cardNo))
        return SimRefused();
    *managerCard = cardNo;
    return Done(state, true);
}

// The card last swiped stays reported until 0xC9 resets the scan; then the
// next swipe in the queue becomes the one reported.
TSimAnswer SwipedCard(TSimDeviceState &state)
{
    // A swipe is taken from the queue only while no card is reported. With an empty queue the
    // reply carries SimNoCard.
    if (state.SwipedCard == SimNoCard && !state.SwipeQueue.isEmpty())
        state.SwipedCard = state.SwipeQueue.takeFirst();
    return SimReply(Pv(state) + CardBytes(state.SwipedCard));
}

} // namespace

TSimAnswer SimCardCommand(TSimDeviceState &state, quint8 code, const QByteArray &payload)
{
    // An empty payload is refused for every code, even those outside 0xC0–0xC9.
    if (payload.isEmpty())
        return SimRefused();
    switch (code) {
    case 0xC0:
        // Reply layout: the access flag, the used-card count as two packed-decimal bytes, then the
        // add and delete manager cards at four bytes each.
        return SimReply(Pv(state) + (state.HasAccess ? '1' : '0') +
                        SimPackedDecimal(quint32(state.UsedCardCount()), 2) +
                        CardBytes(state.AddManagerCard) + CardBytes(state.DeleteManagerCard));
    case 0xC1:
        return CardListFrame(state, payload);
    case 0xC2:
        // Every slot is reset, but the manager cards are left unchanged.
        state.Cards.fill(TSimCardSlot{});
        return Done(state, true);
    case 0xC3:
        return DeleteCards(state, payload);
    case 0xC4:
    case 0xC7:
        return AddCards(state, payload);
    case 0xC5:
        return SetManagerCard(state, payload, &state.AddManagerCard);
    case 0xC6:
        return SetManagerCard(state, payload, &state.DeleteManagerCard);
    case 0xC8:
        return SwipedCard(state);
    case 0xC9:
        // Clearing the reported card lets the next 0xC8 take the next card in the queue.
        state.SwipedCard = SimNoCard;
        return Done(state, true);
    default:
        return TSimAnswer{};
    }
}
