#pragma once
// Keys: the key names of the Zentrics records, and the lists of keys the pipeline keeps for itself
// (event keys, the purchase's keys, user-property keys). A parameter or property a game gives
// under one of them is moved to "custom_" + key so that it never overwrites the pipeline's own.
#include <array>
#include <string_view>

namespace Vorlin::Cloud::Sdk {

class Keys {
  public:
    Keys() = delete;

    static constexpr std::string_view PROD_ID = "product_id";
    static constexpr std::string_view CURR_CODE = "currency_code";
    static constexpr std::string_view QTY = "quantity";
    static constexpr std::string_view U_PRICE = "unit_price";
    static constexpr std::string_view TRANSAC_ID = "transaction_id";
    static constexpr std::string_view TRANSAC_EVENT_NAME = "purchase";
    static constexpr std::string_view EVENT_NAME = "name";
    static constexpr std::string_view EVENT_VALUE = "value";
    static constexpr std::string_view EVENT_ID = "id";
    static constexpr std::string_view DATE = "date";
    static constexpr std::string_view APP_SLUG = "app_slug";
    static constexpr std::string_view PLATFORM = "platform";
    static constexpr std::string_view USER_ID = "user_id";
    static constexpr std::string_view SESSION_ID = "session_id";
    static constexpr std::string_view SESSION_NB = "session_number";
    static constexpr std::string_view EVENT_OCC = "occurence";
    static constexpr std::string_view SESSION_PLAY_TIME = "session_play_time";
    static constexpr std::string_view TOTAL_PLAY_TIME = "total_play_time";
    static constexpr std::string_view IDFA = "idfa";
    static constexpr std::string_view ADID = "adid";
    static constexpr std::string_view COUNTRY = "country";
    static constexpr std::string_view GENDER = "gender";
    static constexpr std::string_view NB_SESSIONS = "nb_sessions";
    static constexpr std::string_view LTV_IAP = "ltv_iap";
    static constexpr std::string_view LAST_SESSION_DATE = "last_session_date";
    static constexpr std::string_view INSTALL_DATE = "install_date";
    static constexpr std::string_view CURRENT_SESSION_DATE = "current_session_date";

    // The prefix a reserved key a caller uses is moved under.
    static constexpr std::string_view CUSTOM_PREFIX = "custom_";

    // The pipeline's event keys ("id", the front's event id, is not one of them).
    static constexpr std::array<std::string_view, 11> eventReservedKeys{
        EVENT_NAME, EVENT_VALUE, DATE,      APP_SLUG,        PLATFORM,         USER_ID,
        SESSION_ID, SESSION_NB,  EVENT_OCC, TOTAL_PLAY_TIME, SESSION_PLAY_TIME};
    // The five keys of a purchase.
    static constexpr std::array<std::string_view, 5> transacReservedKeys{PROD_ID, CURR_CODE, QTY,
                                                                         U_PRICE, TRANSAC_ID};
    // The pipeline's user-property keys.
    static constexpr std::array<std::string_view, 12> userPropReservedKeys{
        USER_ID,           IDFA,        ADID,        APP_SLUG,        PLATFORM,
        COUNTRY,           GENDER,      NB_SESSIONS, TOTAL_PLAY_TIME, LTV_IAP,
        LAST_SESSION_DATE, INSTALL_DATE};
};

}  // namespace Vorlin::Cloud::Sdk
