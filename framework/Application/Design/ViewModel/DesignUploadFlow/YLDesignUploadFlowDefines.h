#pragma once

#include <QString>

// Text constants of a design upload run that the parse step and the run's records share.

// Upload ranges.
inline const QString DESIGN_UPLOAD_TYPE_ALL_PAGES = QStringLiteral("allPages");
inline const QString DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS = QStringLiteral("allArtboards");
inline const QString DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS = QStringLiteral("selectedArtboards");

// Steps of the run around the parse.
inline const QString DESIGN_UPLOAD_FLOW_STEP_ARTBOARD_PARSE = QStringLiteral("artboard_parse");
inline const QString DESIGN_UPLOAD_FLOW_STEP_CHECK_NEED_UPLOAD = QStringLiteral("check_need_upload");
// The answer to go on after the big-artboard question.
inline const QString DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD = QStringLiteral("check_big_artboard");

// The parse step's progress reports.
inline const QString DESIGN_UPLOAD_PROGRESS_STEP_PARSE = QStringLiteral("parse");

// Failure records {"type", "title", "desc", "error"}.
inline const QString DESIGN_UPLOAD_FAILURE_TYPE = QStringLiteral("type");
inline const QString DESIGN_UPLOAD_FAILURE_TITLE = QStringLiteral("title");
inline const QString DESIGN_UPLOAD_FAILURE_DESC = QStringLiteral("desc");
inline const QString DESIGN_UPLOAD_FAILURE_ERROR = QStringLiteral("error");
inline const QString DESIGN_UPLOAD_FAILURE_DISCONTINUE = QStringLiteral("discontinue");
inline const QString DESIGN_UPLOAD_FAILURE_PARSE_ERROR = QStringLiteral("parse_error");
