// The broadcast protocol between the game and the shell: every message id (category 16), the keys
// of their property lists and the analytics event kinds. Values travel as text; see each key's
// comment for how it is written and read.
#pragma once

namespace Zelvo {

enum : unsigned int { MSG_CATEGORY_GAME = 16 };

enum GameMessageId : int {
  // Game Center and platform achievements
  MSG_ACHIEVEMENT_UNLOCKED = 0,
  MSG_SHOW_PLATFORM_ACHIEVEMENTS = 1,
  MSG_PLATFORM_ACHIEVEMENTS_UNAVAILABLE = 2,
  MSG_AUTHENTICATE_PLATFORM_PLAYER = 1025,
  MSG_PLATFORM_PLAYER_AUTHENTICATED = 1026,
  MSG_QUERY_ACHIEVEMENTS_UI = 1120,
  MSG_ACHIEVEMENTS_UI_STATE = 1121,

  // Application state and system queries
  MSG_APP_SUSPENDED = 1011,
  MSG_APP_RESUMED = 1012,
  MSG_QUERY_SIBLING_APP = 1019,
  MSG_SIBLING_APP_STATE = 1020,
  MSG_QUERY_VERSION = 1021,
  MSG_VERSION_TEXT = 1022,
  MSG_QUERY_BUILD_INFO = 1023,
  MSG_BUILD_INFO_TEXT = 1024,
  MSG_REGISTER_PUSH = 1027,
  MSG_PUSH_REGISTERED = 1028,
  MSG_QUERY_NETWORK = 1037,
  MSG_NETWORK_STATUS = 1038,
  MSG_LANGUAGE_CHANGED = 1078,
  MSG_DEVICE_MODEL = 1123,
  MSG_PING = 1124,
  MSG_PING_REPLY = 1125,
  MSG_QUERY_TIME_UNTIL = 1154,
  MSG_TIME_UNTIL = 1155,
  // The player chose to leave the game: the platform ends it where it can, as closing its window does.
  MSG_QUIT_APPLICATION = 1186,

  // Analytics
  MSG_ANALYTICS_EVENT = 1013,

  // Game database and cloud store
  MSG_QUERY_DB_UPDATE_STEPS = 1029,
  MSG_DB_UPDATE_STEPS = 1030,
  MSG_RUN_DB_UPDATE_STEP = 1031,
  MSG_DB_UPDATE_DONE = 1032,
  MSG_VERIFY_DB_KEY = 1033,
  MSG_REGISTER_CLOUD_NOTIFICATIONS = 1034,
  MSG_RESET_DATABASE = 1035,
  MSG_DATABASE_RESET = 1039,
  MSG_SYNC_PLAYER_DATA = 1043,
  MSG_PULL_CLOUD_PLAYER_DATA = 1093,
  MSG_QUERY_CLOUD_AVAILABLE = 1094,
  MSG_CLOUD_AVAILABILITY = 1095,
  MSG_CLEAR_CLOUD_DATA = 1114,

  // Dialogues
  MSG_DIALOGUE_YES = 1015,
  MSG_DIALOGUE_NO = 1016,
  MSG_DIALOGUE_BACK = 1017,
  MSG_DIALOGUE_THIRD_BUTTON = 1018,
  MSG_DIALOGUE_EXTRA_ACTION = 1136,

  // Links and the cross-promotion store
  MSG_SHOW_REFERRAL_STORE = 1010,
  MSG_OPEN_NAMED_URL = 1036,
  MSG_OPEN_IN_APP_URL = 1079,

  // Content downloads
  MSG_INIT_CONTENT_DOWNLOADS = 1047,
  MSG_CHECK_CONTENT_CATALOG = 1048,
  MSG_QUERY_DOWNLOAD_AVAILABLE = 1049,
  MSG_DOWNLOAD_AVAILABILITY = 1050,
  MSG_OFFER_CONTENT_DOWNLOAD = 1051,
  MSG_CONTENT_DOWNLOAD_STARTED = 1052,
  MSG_CONTENT_DOWNLOAD_PROGRESS = 1053,
  MSG_CONTENT_DOWNLOAD_ENDED = 1054,
  MSG_QUERY_DEMO_DOWNLOADED = 1055,
  MSG_DEMO_DOWNLOAD_STATE = 1056,
  MSG_DOWNLOAD_DEMO_ASSET = 1057,
  MSG_DEMO_DOWNLOAD_PROGRESS = 1058,
  MSG_STOP_DOWNLOADS = 1059,
  MSG_DEMO_DOWNLOAD_FAILED = 1060,
  MSG_MAP_LOCALIZED_VOICE = 1112,
  MSG_STOP_VOICE_DOWNLOADS = 1126,
  MSG_HIDE_DOWNLOAD_BANNER = 1138,
  MSG_SHOW_DOWNLOAD_BANNER = 1139,
  MSG_DISMISS_DOWNLOAD_BANNER = 1140,
  MSG_START_LEVEL_OF_WEEK_DOWNLOADS = 1151,
  MSG_LEVEL_OF_WEEK_READY = 1152,
  MSG_LEVEL_OF_WEEK_DOWNLOAD_FAILED = 1153,
  MSG_START_DISCOUNT_STORE_DOWNLOADS = 1156,
  MSG_DISCOUNT_STORE_READY = 1157,
  MSG_DISCOUNT_STORE_DOWNLOAD_FAILED = 1158,

  // Social network and microblog
  MSG_QUERY_TWITTER_AVAILABLE = 1062,
  MSG_TWITTER_AVAILABILITY = 1063,
  MSG_QUERY_TWITTER_LOGIN = 1064,
  MSG_TWITTER_LOGIN_STATE = 1065,
  MSG_TWITTER_LOGIN_TOGGLE = 1067,
  MSG_POST_TWEET = 1068,
  MSG_QUERY_FACEBOOK_AVAILABLE = 1069,
  MSG_FACEBOOK_AVAILABILITY = 1070,
  MSG_QUERY_FACEBOOK_LOGIN = 1071,
  MSG_FACEBOOK_LOGIN_STATE = 1072,
  MSG_FACEBOOK_LOGIN = 1073,
  MSG_FACEBOOK_LOGOUT = 1074,
  MSG_FACEBOOK_SHARE_DIALOG = 1076,
  MSG_FACEBOOK_QUERY_PACKAGE = 1099,
  MSG_FACEBOOK_FETCH_LIKES = 1100,
  MSG_FACEBOOK_FETCH_ALBUMS = 1101,
  MSG_FACEBOOK_LIKES = 1102,
  MSG_FACEBOOK_LIKE_ITEM = 1103,
  MSG_FACEBOOK_LIKE_RESULT = 1104,
  MSG_FACEBOOK_PUBLISH_RESULT = 1105,
  MSG_FACEBOOK_ACTION_DONE = 1106,
  MSG_SAVE_SCREENSHOT = 1147,
  MSG_WEIBO_SHARE = 1148,
  MSG_WEIBO_SENT = 1150,
  MSG_FORCE_FACEBOOK_LOGIN_STATE = 1165,
  MSG_SHARE_DONE = 1183,

  // Movies
  MSG_PLAY_MOVIE = 1169,
  MSG_STOP_MOVIE = 1170,
  MSG_SHRINK_MOVIE = 1171,
  MSG_RESUME_MOVIE = 1172,
  MSG_MOVIE_FINISHED = 1174,

  // Ads
  MSG_SHOW_INTERSTITIAL_AD = 1040,
  MSG_SCREEN_SHOWN = 1041,
  MSG_HIDE_ADS = 1042,
  MSG_QUERY_AD_HEIGHT = 1116,
  MSG_AD_HEIGHT = 1117,
  MSG_SHOW_ADS = 1180,
  MSG_CENTER_AD_VIEW = 1181,

  // Developer content from a linked cloud folder
  MSG_DEV_LIST_FILES = 1003,
  MSG_DEV_FILES_LISTED = 1004,
  MSG_DEV_SAVE_FILE = 1005,
  MSG_DEV_RELOAD_FILES = 1006,
  MSG_DEV_QUERY_LINKED = 1007,
  MSG_DEV_LINK_STATE = 1008,
  MSG_DEV_UNLINK = 1009,

  // Between game parts, passing the shell unserved
  MSG_LEVEL_READY = 1046,
  MSG_LEVEL_TRANSITION_DONE = 1115,
  MSG_POWERUP_ABSORBER_USED = 1166,
  MSG_POWERUP_DROPPER_USED = 1167,
  MSG_POWERUP_VACUUM_USED = 1168,
  MSG_SETTINGS_EXTRA_BUTTON = 1175,
  MSG_CHECK_ACHIEVEMENTS = 1182,
  MSG_MAIN_MENU_EXTRA_BUTTON = 1184,
  MSG_FEATURE_AVAILABILITY = 1185,

  // Nothing sends these; the shell consumes them without action.
  MSG_RESERVED_1109 = 1109,
  MSG_RESERVED_1110 = 1110,
};

// Property-list keys, by the messages that carry them.
// 0
constexpr const char* KEY_ACH_IDENTIFIER = "ach_identifier";  // string
constexpr const char* KEY_ACH_PERCENT = "ach_percent";        // float, 0..100
// 1121
constexpr const char* KEY_HAS_ACHIEVEMENTS_UI = "hasAchievementsUI";  // int 0/1
// 1020
constexpr const char* KEY_INSTALLED = "installed";  // int 0/1
// 1021, 1023 (optional), 1022, 1024
constexpr const char* KEY_VERBOSE = "verbose";       // int: 1 asks for the long form
constexpr const char* KEY_VERSION = "version";       // string
constexpr const char* KEY_BUILD_INFO = "buildInfo";  // string
// 1038
constexpr const char* KEY_IS_CONNECTED = "IsConnected";                // int 0/1
constexpr const char* KEY_IS_CONNECTED_TO_WIFI = "IsConnectedToWifi";  // int 0/1
// 1123
constexpr const char* KEY_MODEL_NAME = "modelName";  // string
// 1154, 1155
constexpr const char* KEY_BRELLOW_TIME = "brellowTime";    // string, the shell's date format
constexpr const char* KEY_TIME_INTERVAL = "timeInterval";  // int, seconds
// 1013: the event kind and the usual further fields, all strings
constexpr const char* KEY_METHOD = "method";
constexpr const char* KEY_CONTEXT = "context";
constexpr const char* KEY_ACTION = "action";
constexpr const char* KEY_TYPE = "type";
constexpr const char* KEY_LEVEL = "level";
constexpr const char* KEY_LOCATION = "location";
constexpr const char* KEY_FROM_LOCATION = "from_location";
constexpr const char* KEY_TO_LOCATION = "to_location";
constexpr const char* KEY_BUTTON_PRESSED = "button_pressed";
constexpr const char* KEY_TARGET_URL = "target_url";
constexpr const char* KEY_MESSAGE = "message";      // also 1068: the tweet's text
constexpr const char* KEY_PLAYER_ID = "player_id";  // added by the shell only
// 1030
constexpr const char* KEY_NUM_STEPS = "numSteps";  // int
// 1095
constexpr const char* KEY_ICLOUD_AVAILABLE = "iCloudAvailable";  // int 0/1
// 1015 to 1018
constexpr const char* KEY_DIALOGUE_ID = "ID";  // int
// 1036, 1079
constexpr const char* KEY_URL_NAME = "URLName";  // int
// 1050 to 1058, 1152, 1153
constexpr const char* KEY_IS_DOWNLOAD_AVAILABLE = "isDownloadAvailable";  // int 0/1
constexpr const char* KEY_DOWNLOAD_PROGRESS = "downloadProgress";         // float, 0..1
constexpr const char* KEY_EXISTS = "exists";                              // int 0/1
constexpr const char* KEY_ASSET_NAME = "AssetName";                       // string
constexpr const char* KEY_ASSET_STORY_LINE = "AssetStoryLine";            // int
constexpr const char* KEY_FAILED_ASSET_NAME = "assetName";                // string, optional
constexpr const char* KEY_SUCCESS = "success";  // int 0/1 in 1054, optional: absent means 1; in 1039 required
// Social network and microblog
constexpr const char* KEY_IS_AVAILABLE = "isAvailable";                // int 0/1; also 1185
constexpr const char* KEY_IS_LOGGED_IN_TWITTER = "isLoggedInTwitter";  // int 0/1
constexpr const char* KEY_CAPTURE_SCREEN = "capture_screen";           // int, optional
constexpr const char* KEY_IS_LOGGED_IN = "isLoggedIn";                 // int 0/1
constexpr const char* KEY_TITLE = "Title";                             // string
constexpr const char* KEY_SHARE_MESSAGE = "Message";                   // string
constexpr const char* KEY_LEVEL_PACK_ID = "LevelPackID";               // string
constexpr const char* KEY_LEVEL_ID = "LevelID";                        // int
constexpr const char* KEY_NUMBER_LIKES = "NumberLikes";                // int
constexpr const char* KEY_USER_LIKES = "UserLikes";                    // int 0/1
constexpr const char* KEY_LIKE_SUCCESSFUL = "LikeSuccessful";          // int 0/1
constexpr const char* KEY_ACTION_TYPE = "ActionType";                  // string
constexpr const char* KEY_OBJECT_TYPE = "ObjectType";                  // string
constexpr const char* KEY_OBJECT_TITLE = "ObjectTitle";                // string
constexpr const char* KEY_ALBUM_NAME = "AlbumName";                    // string
constexpr const char* KEY_PHOTO_CAPTION = "PhotoCaption";              // int
constexpr const char* KEY_LOCALE = "Locale";                           // string, a queued action's language
// Movies
constexpr const char* KEY_MOVIE_URL = "MovieURL";          // string, under the content folder
constexpr const char* KEY_RECT = "Rect";                   // not read by the shell
constexpr const char* KEY_LOOP = "Loop";                   // not read by the shell
constexpr const char* KEY_SHRINK_HEIGHT = "ShrinkHeight";  // float, points
// Ads
constexpr const char* KEY_SCREEN_NAME = "ScreenName";   // int in 1041, string in 1180
constexpr const char* KEY_PRE_ADS_SHOW = "PreAdsShow";  // int 0/1, optional
constexpr const char* KEY_SCREEN_ID = "screen_id";      // int
constexpr const char* KEY_ALL_MENUS_BOTTOM_TARGET_PARAM = "AllMenusBottom_TargetParam";
constexpr const char* KEY_MAIN_TITLE_TARGET_PARAM = "MainTitle_TargetParam";
constexpr const char* KEY_GAME_LOADER_TARGET_PARAM = "GameLoader_TargetParam";
constexpr const char* KEY_POST_TARGET_PARAM = "Post_TargetParam";
constexpr const char* KEY_PRE_TARGET_PARAM = "Pre_TargetParam";
constexpr const char* KEY_ALL_MENUS_BOTTOM_SHOW_ADS = "AllMenusBottom_showAds";
constexpr const char* KEY_MAIN_TITLE_SHOW_ADS = "MainTitle_showAds";
constexpr const char* KEY_GAME_LOADER_SHOW_ADS = "GameLoader_showAds";
constexpr const char* KEY_POST_SHOW_ADS = "Post_showAds";
constexpr const char* KEY_PRE_SHOW_ADS = "Pre_showAds";
constexpr const char* KEY_HEIGHT = "height";  // int, points
// Developer content
constexpr const char* KEY_DIR = "dir";              // string
constexpr const char* KEY_EXTENSION = "extension";  // string, without the dot
constexpr const char* KEY_COUNT = "count";          // int; the names under "0" .. count-1
constexpr const char* KEY_SRC = "src";              // string
constexpr const char* KEY_DEST = "dest";            // string
constexpr const char* KEY_LOGGED_IN = "loggedIn";   // int 0/1

// The analytics event kinds ("method").
constexpr const char* ANALYTICS_PAGE_VIEW = "page_view";
constexpr const char* ANALYTICS_NAVIGATION_ACTION = "navigation_action";
constexpr const char* ANALYTICS_GAME_ACTION = "game_action";
constexpr const char* ANALYTICS_IN_APP_CURRENCY_ACTION = "in_app_currency_action";
constexpr const char* ANALYTICS_STEP_TIMING = "step_timing";

}  // namespace Zelvo
