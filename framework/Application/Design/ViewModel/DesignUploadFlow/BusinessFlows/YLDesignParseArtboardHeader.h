/*
 * Gathers an artboard's common fields in one value and copies them into any record type with the
 * same member names. The walk sets the identity, position and colour fields directly and the run's
 * settings through setRun; fill then writes everything out. Since fill is const and copies, one
 * header can serve several records, but what is set after a fill does not reach the records
 * already written.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelSize.h"

#include <QList>
#include <QString>

#include <optional>

// The fields an artboard's design data and its parse result share, gathered once and written into both.
struct YLDesignParseArtboardHeader
{
    std::optional<QString> artboardID;
    std::optional<QString> clientID;
    std::optional<QString> name;
    std::optional<QString> pageID;
    std::optional<QString> pageName;
    std::optional<QString> pluginVersion;
    std::optional<double> sliceScale;
    std::optional<double> artboardScale;
    std::optional<QString> device;
    std::optional<YLModelSize> size;
    std::optional<float> positionX;
    std::optional<float> positionY;
    std::optional<QString> backgroundColor;
    // Known once the artboard is walked.
    std::optional<int> slicesCount;
    // Like slicesCount, this must be set before fill, or the record gets an empty value.
    std::optional<QList<YLModelArtboardFlow>> flows;

    // The run's settings and the artboard's size, set alike by both walks.
    template <class Param> void setRun(const Param& param, double width, double height)
    {
        // Param can be any type with these four members. Width and height are narrowed to float,
        // the precision in which the size is stored.
        pluginVersion = param.pluginVersion;
        sliceScale = param.sliceScale;
        artboardScale = param.artboardScale;
        device = param.device;
        YLModelSize artboardSize;
        artboardSize.width = float(width);
        artboardSize.height = float(height);
        size = artboardSize;
    }

    template <class Record> void fill(Record& record) const
    {
        using namespace Qt::Literals::StringLiterals;
        record.artboardID = artboardID;
        record.clientID = clientID;
        record.name = name;
        // An unset page id or name leaves the record's own value alone. The other fields are
        // assigned as they are, so an unset one replaces whatever the record held.
        if (pageID)
            record.pageID = pageID;
        if (pageName)
            record.pageName = pageName;
        record.source = u"sketch"_s;
        record.pluginVersion = pluginVersion;
        record.documentVersion = u"1.0"_s;
        record.sliceScale = sliceScale;
        record.artboardScale = artboardScale;
        record.slicesCount = slicesCount;
        record.device = device;
        record.size = size;
        record.positionX = positionX;
        record.positionY = positionY;
        record.backgroundColor = backgroundColor;
        record.flows = flows;
    }
};
