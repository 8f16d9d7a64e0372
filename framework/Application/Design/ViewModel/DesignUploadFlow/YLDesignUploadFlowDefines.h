#pragma once

#include <QString>

// Text constants of a design upload run: ranges, step keys, answer keys, progress steps and the keys of
// its failure and success records.

// Upload ranges.
inline const QString DESIGN_UPLOAD_TYPE_ALL_PAGES = QStringLiteral("allPages");
inline const QString DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS = QStringLiteral("allArtboards");
inline const QString DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS = QStringLiteral("selectedArtboards");

// Steps of the run, in the order it performs them.
inline const QString DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOADED_NUMBER = QStringLiteral("uploaded_artboard_number");
inline const QString DESIGN_UPLOAD_FLOW_STEP_CHECK_UPLOAD_LIMIT = QStringLiteral("check_upload_limit");
inline const QString DESIGN_UPLOAD_FLOW_STEP_COPY_FILE = QStringLiteral("copy_file");
inline const QString DESIGN_UPLOAD_FLOW_STEP_ARTBOARD_PARSE = QStringLiteral("artboard_parse");
inline const QString DESIGN_UPLOAD_FLOW_STEP_CHECK_NEED_UPLOAD = QStringLiteral("check_need_upload");
inline const QString DESIGN_UPLOAD_FLOW_STEP_CHECK_COVER_STATE = QStringLiteral("check_cover_upload");
inline const QString DESIGN_UPLOAD_FLOW_STEP_CHECK_DEL_ARTBOARD = QStringLiteral("del_artboard");
inline const QString DESIGN_UPLOAD_FLOW_STEP_SYNC_LOCAL_TO_CLOUD = QStringLiteral("sync_local_to_cloud");
inline const QString DESIGN_UPLOAD_FLOW_STEP_SLICE_AND_UPLOAD = QStringLiteral("slice_and_upload");
inline const QString DESIGN_UPLOAD_FLOW_STEP_UPLOAD_PAGES = QStringLiteral("upload_pages");

// Answer keys of continueUpload(); two of them equal the key of the step the run resumes at.
inline const QString DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD = QStringLiteral("check_big_artboard");
inline const QString DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE = QStringLiteral("check_cover_upload");
inline const QString DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD = QStringLiteral("check_del_artboard");
inline const QString DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD = QStringLiteral("sync_local_to_cloud");

// Progress steps.
inline const QString DESIGN_UPLOAD_PROGRESS_STEP_COPY = QStringLiteral("copy");
inline const QString DESIGN_UPLOAD_PROGRESS_STEP_PARSE = QStringLiteral("parse");
inline const QString DESIGN_UPLOAD_PROGRESS_STEP_SLICE = QStringLiteral("slice");
inline const QString DESIGN_UPLOAD_PROGRESS_STEP_PROJECT = QStringLiteral("project");
inline const QString DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE = QStringLiteral("source_file");

// Failure records {"type", "title", "desc", "error"}.
inline const QString DESIGN_UPLOAD_FAILURE_TYPE = QStringLiteral("type");
inline const QString DESIGN_UPLOAD_FAILURE_TITLE = QStringLiteral("title");
inline const QString DESIGN_UPLOAD_FAILURE_DESC = QStringLiteral("desc");
inline const QString DESIGN_UPLOAD_FAILURE_ERROR = QStringLiteral("error");
inline const QString DESIGN_UPLOAD_FAILURE_AUTH_ERROR = QStringLiteral("auth_error");
inline const QString DESIGN_UPLOAD_FAILURE_PARSE_ERROR = QStringLiteral("parse_error");
inline const QString DESIGN_UPLOAD_FAILURE_HTTP_ERROR = QStringLiteral("http_error");
inline const QString DESIGN_UPLOAD_FAILURE_PROGRAM_ERROR = QStringLiteral("program_error");
inline const QString DESIGN_UPLOAD_FAILURE_DISCONTINUE = QStringLiteral("discontinue");

// Success records {"ids", "groups"}; both lists are always present.
inline const QString DESIGN_UPLOAD_SUCCESS_IDS = QStringLiteral("ids");
inline const QString DESIGN_UPLOAD_SUCCESS_GROUPS = QStringLiteral("groups");

// The cover question's payload {"states", "artboardName"} and its answer {"pageID", "stateName", "stateMethod"}.
inline const QString DESIGN_UPLOAD_COVER_STATES = QStringLiteral("states");
inline const QString DESIGN_UPLOAD_COVER_ARTBOARD_NAME = QStringLiteral("artboardName");
inline const QString DESIGN_UPLOAD_COVER_PAGE_ID = QStringLiteral("pageID");
inline const QString DESIGN_UPLOAD_COVER_STATE_NAME = QStringLiteral("stateName");
inline const QString DESIGN_UPLOAD_COVER_STATE_METHOD = QStringLiteral("stateMethod");
