#!/usr/bin/env python3
"""Builds the small format-146 documents the design-data tests read, from a real format-146 document.

  make-design-fixtures.py SOURCE.sketch OUTPUT_FOLDER

SOURCE is the shared fixture v146-render-artboard-multi.sketch: its meta.json, user.json and document
settings are kept; the pages are replaced. Object ids are derived from names, so the output is stable.
"""
import copy
import json
import sys
import uuid
import zipfile

NS = uuid.UUID("6f1d2a52-3c0e-4b8e-9a51-0d6c1e2f7a10")


def oid(name):
    return str(uuid.uuid5(NS, name)).upper()


def color(r, g, b, a=1.0, swatch=None):
    c = {"_class": "color", "alpha": a, "blue": b, "green": g, "red": r}
    if swatch:
        c["swatchID"] = swatch
    return c


def gradient(kind=0, stops=((0, color(1, 1, 1)), (1, color(0, 0, 0)))):
    return {"_class": "gradient", "elipseLength": 0, "from": "{0.5, 0}", "gradientType": kind, "to": "{0.5, 1}",
            "stops": [{"_class": "gradientStop", "position": p, "color": c} for p, c in stops]}


def fill(c=None, enabled=True, kind=0, grad=None, opacity=None):
    f = {"_class": "fill", "isEnabled": enabled, "fillType": kind, "color": c or color(0.8, 0.8, 0.8),
         "gradient": grad or gradient()}
    if opacity is not None:
        f["contextSettings"] = {"_class": "graphicsContextSettings", "blendMode": 0, "opacity": opacity}
    return f


def border(c=None, position=1, thickness=1, enabled=True, kind=0, grad=None):
    return {"_class": "border", "isEnabled": enabled, "fillType": kind, "color": c or color(0.2, 0.2, 0.2),
            "contextSettings": {"_class": "graphicsContextSettings", "blendMode": 0, "opacity": 0.5},
            "gradient": grad or gradient(), "position": position, "thickness": thickness}


def shadow(x=0, y=2, blur=4, spread=0, enabled=True, c=None):
    return {"_class": "shadow", "isEnabled": enabled, "blurRadius": blur, "color": c or color(0, 0, 0, 0.5),
            "contextSettings": {"_class": "graphicsContextSettings", "blendMode": 0, "opacity": 1},
            "offsetX": x, "offsetY": y, "spread": spread}


def inner_shadow(**kw):
    s = shadow(**kw)
    s["_class"] = "innerShadow"
    return s


def style(name, fills=(), borders=(), shadows=(), inner=(), blur=None, opacity=1, dash=(), text=None):
    s = {"_class": "style", "do_objectID": oid("style " + name), "endMarkerType": 0, "miterLimit": 10,
         "startMarkerType": 0, "windingRule": 1,
         "blur": blur or {"_class": "blur", "isEnabled": False, "center": "{0.5, 0.5}", "motionAngle": 0,
                          "radius": 10, "saturation": 1, "type": 0},
         "borderOptions": {"_class": "borderOptions", "isEnabled": True, "dashPattern": list(dash),
                           "lineCapStyle": 0, "lineJoinStyle": 0},
         "borders": list(borders),
         "colorControls": {"_class": "colorControls", "isEnabled": False, "brightness": 0, "contrast": 1,
                           "hue": 0, "saturation": 1},
         "contextSettings": {"_class": "graphicsContextSettings", "blendMode": 0, "opacity": opacity},
         "fills": list(fills), "innerShadows": list(inner), "shadows": list(shadows)}
    if text:
        s["textStyle"] = text
    return s


def base(cls, name, frame, st=None, **extra):
    layer = {"_class": cls, "do_objectID": oid(name), "booleanOperation": -1, "isFixedToViewport": False,
             "isFlippedHorizontal": False, "isFlippedVertical": False, "isLocked": False, "isTemplate": False,
             "isVisible": True, "layerListExpandedType": 0, "name": name, "nameIsFixed": False,
             "resizingConstraint": 63, "resizingType": 0, "rotation": 0, "shouldBreakMaskChain": False,
             "exportOptions": {"_class": "exportOptions", "includedLayerIds": [], "layerOptions": 0,
                               "shouldTrim": False, "exportFormats": []},
             "frame": {"_class": "rect", "constrainProportions": False, "x": frame[0], "y": frame[1],
                       "width": frame[2], "height": frame[3]},
             "clippingMaskMode": 0, "hasClippingMask": False}
    if st is not False:
        layer["style"] = st or style(name)
    layer.update(extra)
    return layer


def export_png(layer):
    layer["exportOptions"]["exportFormats"] = [{"_class": "exportFormat", "absoluteSize": 0, "fileFormat": "png",
                                                "name": "", "namingScheme": 0, "scale": 2, "visibleScaleType": 0}]
    return layer


def points(radii, closed=True):
    corners = ["{0, 0}", "{1, 0}", "{1, 1}", "{0, 1}", "{0.5, 0.5}"]
    return [{"_class": "curvePoint", "cornerRadius": r, "cornerStyle": 0, "curveFrom": corners[i],
             "curveMode": 1, "curveTo": corners[i], "hasCurveFrom": False, "hasCurveTo": False,
             "point": corners[i]} for i, r in enumerate(radii)]


def rectangle(name, frame, radii=(0, 0, 0, 0), **kw):
    st = kw.pop("st", None)
    return base("rectangle", name, frame, st, edited=False, isClosed=True, pointRadiusBehaviour=1,
                points=points(radii), fixedRadius=0, hasConvertedToNewRoundCorners=True,
                needsConvertionToNewRoundCorners=False, **kw)


def shape(cls, name, frame, radii, st=None):
    return base(cls, name, frame, st, edited=False, isClosed=True, pointRadiusBehaviour=1, points=points(radii))


def font_attrs(font, size, c, align=0, kern=None, underline=None, strike=None, paragraph=None, line=None):
    ps = {"_class": "paragraphStyle", "alignment": align}
    if paragraph is not None:
        ps["paragraphSpacing"] = paragraph
    if line is not None:
        ps["minimumLineHeight"] = line
        ps["maximumLineHeight"] = line
    a = {"MSAttributedStringFontAttribute": {"_class": "fontDescriptor", "attributes": {"name": font, "size": size}},
         "MSAttributedStringColorAttribute": c, "textStyleVerticalAlignmentKey": 0, "paragraphStyle": ps}
    if kern is not None:
        a["kerning"] = kern
    if underline is not None:
        a["underlineStyle"] = underline
    if strike is not None:
        a["strikethroughStyle"] = strike
    return a


def text(name, frame, runs, style_color=None, shared=None):
    """runs: list of (text, attributes)."""
    string = "".join(t for t, _ in runs)
    attributes, location = [], 0
    for t, a in runs:
        attributes.append({"_class": "stringAttribute", "location": location, "length": len(t.encode("utf-16-le")) // 2,
                           "attributes": a})
        location += len(t.encode("utf-16-le")) // 2
    first = runs[0][1]
    encoded = copy.deepcopy(first)
    if style_color:
        encoded["MSAttributedStringColorAttribute"] = style_color
    st = style(name, text={"_class": "textStyle", "encodedAttributes": encoded, "verticalAlignment": 0})
    layer = base("text", name, frame, st, attributedString={"_class": "attributedString", "string": string,
                                                            "attributes": attributes},
                 automaticallyDrawOnUnderlyingPath=False, dontSynchroniseWithSymbol=False,
                 lineSpacingBehaviour=3, textBehaviour=0)
    if shared:
        layer["sharedStyleID"] = shared
    return layer


def group(name, frame, layers, cls="group", **extra):
    g = base(cls, name, frame, None, hasClickThrough=False,
             groupLayout={"_class": "MSImmutableFreeformGroupLayout"}, layers=layers)
    g.update(extra)
    return g


def artboard(name, frame, layers, background=None, **extra):
    a = group(name, frame, layers, cls="artboard", hasBackgroundColor=background is not None,
              includeBackgroundColorInExport=True, isFlowHome=False, overlayBackgroundInteraction=0,
              presentationStyle=0, resizesContent=False, backgroundColor=background or color(1, 1, 1),
              horizontalRulerData={"_class": "rulerData", "base": 0, "guides": []},
              verticalRulerData={"_class": "rulerData", "base": 0, "guides": []})
    a["shouldBreakMaskChain"] = True
    a["hasClickThrough"] = True
    a.update(extra)
    return a


def master(name, frame, layers):
    m = artboard(name, frame, layers, cls_override=None)
    del m["cls_override"]
    m["_class"] = "symbolMaster"
    m.update({"symbolID": oid("symbol " + name), "allowsOverrides": True, "overrideProperties": [],
              "includeBackgroundColorInInstance": False})
    return m


def instance(name, frame, master_name, overrides=()):
    return base("symbolInstance", name, frame, None, symbolID=oid("symbol " + master_name), scale=1,
                overrideValues=[{"_class": "overrideValue", "overrideName": n, "value": v} for n, v in overrides],
                horizontalSpacing=0, verticalSpacing=0)


def slice_layer(name, frame):
    s = base("slice", name, frame, False, hasBackgroundColor=False, backgroundColor=color(1, 1, 1))
    return export_png(s)


def page(name, layers):
    return group(name, (0, 0, 0, 0), layers, cls="page",
                 horizontalRulerData={"_class": "rulerData", "base": 0, "guides": []},
                 verticalRulerData={"_class": "rulerData", "base": 0, "guides": []})


def flow(target, animation=0):
    return {"_class": "MSImmutableFlowConnection", "destinationArtboardID": target, "animationType": animation,
            "maintainScrollPosition": False}


BLACK = color(0, 0, 0)


def symbols_document():
    swatch_id = oid("swatch brand")
    label_style = oid("text style body")
    card_style = oid("layer style card")
    button = master("Button", (0, 0, 120, 40), [
        rectangle("Button Background", (0, 0, 120, 40), radii=(8, 8, 8, 8),
                  st=style("Button Background", fills=[fill(color(0.1, 0.4, 0.9, 1, swatch_id))])),
        text("Label", (10, 10, 100, 20), [("确定", font_attrs("PingFangSC-Medium", 14, color(1, 1, 1), align=2))],
             shared=label_style),
    ])
    card = master("Card", (0, 300, 200, 120), [
        export_png(rectangle("Card Background", (0, 0, 200, 120), radii=(12, 0, 12, 0),
                             st=style("Card Background", fills=[fill(color(1, 1, 1))], shadows=[shadow()]))),
        instance("Card Button", (40, 70, 120, 40), "Button", [(oid("Label") + "_stringValue", "Open")]),
        slice_layer("Card Slice", (0, 0, 200, 60)),
    ])
    card["layers"][0]["sharedStyleID"] = card_style
    home = artboard("Home", (0, 0, 375, 240), [
        text("Title", (16, 16, 343, 24), [("Home ", font_attrs("Helvetica-Bold", 20, BLACK)),
                                          ("首页", font_attrs("PingFangSC-Regular", 20, color(0.2, 0.2, 0.2),
                                                            kern=0.5, underline=1))],
             style_color=color(0, 0, 0, 1, swatch_id)),
        instance("Confirm", (16, 60, 120, 40), "Button", [(oid("Label") + "_stringValue", "好的")]),
        dict(instance("Promo", (16, 110, 200, 120), "Card",
                      [(oid("Card Button") + "/" + oid("Label") + "_stringValue", "Go")]),
             flow=flow(oid("Detail"), 1)),
        dict(rectangle("Hidden", (0, 0, 10, 10)), isVisible=False),
        rectangle("-yalvo-helper", (0, 0, 10, 10)),
        group("Masked", (220, 60, 140, 140), [
            dict(shape("oval", "Mask Oval", (0, 0, 140, 140), (0, 0, 0, 0)), hasClippingMask=True),
            rectangle("Masked Square", (70, 70, 100, 100)),
            dict(rectangle("Unmasked Square", (0, 0, 20, 20)), shouldBreakMaskChain=True),
        ]),
    ], background=color(0.96, 0.96, 0.96))
    detail = artboard("Detail", (400, 0, 375, 240), [
        dict(export_png(instance("Exported Button", (16, 16, 120, 40), "Button")), flow=flow("back", -1)),
        group("Empty Group", (0, 0, 10, 10), []),
        text("Footer", (16, 200, 343, 20), [("底部说明文字", font_attrs("PingFangSC-Regular", 12, color(0.4, 0.4, 0.4)))]),
    ])
    layer_styles = [{"_class": "sharedStyle", "do_objectID": card_style, "name": "Card/Surface",
                     "value": style("shared card", fills=[fill(color(1, 1, 1))])}]
    text_styles = [{"_class": "sharedStyle", "do_objectID": label_style, "name": "Body/Label",
                    "value": copy.deepcopy(button["layers"][1]["style"])}]
    swatches = [{"_class": "swatch", "do_objectID": swatch_id, "name": "Brand/Primary",
                 "value": color(0.1, 0.4, 0.9)}]
    pages = [page("Screens", [home, detail]), page("Symbols", [button, card])]
    return pages, layer_styles, text_styles, swatches


def units_document():
    layers = [
        rectangle("Radius 1 2 3 4", (0, 0, 40, 40), radii=(1, 2, 3, 4)),
        rectangle("Radius 4 0 0 0", (50, 0, 40, 40), radii=(4, 0, 0, 0)),
        rectangle("Radius square", (100, 0, 40, 40)),
        shape("triangle", "Rounded Triangle", (150, 0, 40, 40), (3, 3, 3)),
        shape("shapePath", "One Point", (200, 0, 40, 40), (5,)),
        rectangle("Fills", (0, 50, 40, 40), st=style("Fills", fills=[
            fill(color(1, 0, 0), enabled=False), fill(color(0, 1, 0)),
            fill(kind=1, grad=gradient(1), opacity=0.5), fill(kind=4)])),
        rectangle("Borders", (50, 50, 40, 40), st=style("Borders", borders=[
            border(position=0, thickness=10), border(position=2, thickness=4),
            border(kind=1, grad=gradient(2)), border(kind=5), border(enabled=False)], dash=(4, 2))),
        rectangle("Shadows", (100, 50, 40, 40), st=style("Shadows", shadows=[
            shadow(10, 0, 4, 0), shadow(enabled=False)], inner=[inner_shadow(x=1, y=1)])),
        rectangle("Zoom Blur", (150, 50, 40, 40), st=style("Zoom Blur", blur={
            "_class": "blur", "isEnabled": True, "center": "{0.25, 0.75}", "motionAngle": 30, "radius": 10,
            "saturation": 1, "type": 2})),
        rectangle("Disabled Blur", (200, 50, 40, 40), st=style("Disabled Blur", blur={
            "_class": "blur", "isEnabled": False, "center": "{0.5, 0.5}", "motionAngle": 0, "radius": 10,
            "saturation": 1, "type": 0})),
        export_png(rectangle("Exported Shadow", (0, 100, 40, 40), st=style("Exported Shadow",
                                                                        fills=[fill()], shadows=[shadow()]))),
        export_png(rectangle("Exported Blur", (50, 100, 40, 40), st=style("Exported Blur", fills=[fill()],
                                                                      borders=[border(position=1)], blur={
            "_class": "blur", "isEnabled": True, "center": "{0.5, 0.5}", "motionAngle": 0, "radius": 4,
            "saturation": 1, "type": 0}))),
        text("Runs", (0, 150, 300, 40), [
            ("Left", font_attrs("Helvetica", 14, BLACK, align=0, paragraph=4)),
            ("Center", font_attrs("Helvetica-Bold", 14, color(1, 0, 0), align=2, kern=1.5, underline=9)),
            ("Natural", font_attrs("Helvetica-BoldOblique", 14, color(0, 0, 1), align=4, underline=1, strike=1)),
        ], style_color=color(0, 0, 0, 1, oid("swatch ink"))),
        text("Fixed Line", (0, 200, 300, 40), [("Fixed", font_attrs("Helvetica", 14, BLACK, line=22))]),
        export_png(text("Exported Text", (0, 250, 300, 40), [("Exported", font_attrs("Helvetica", 14, BLACK))])),
        slice_layer("Plain Slice", (0, 300, 40, 40)),
        base("MSImmutableHotspotLayer", "Hotspot", (50, 300, 40, 40), False, flow=flow("back", 3)),
        dict(rectangle("-yalvo-skip", (100, 300, 10, 10))),
        rectangle("ends -yalvo-", (120, 300, 10, 10)),
        rectangle("A😀", (140, 300, 10, 10)),
        rectangle("x，y", (160, 300, 10, 10)),
    ]
    layers += [
        dict(rectangle("Rotated 30", (250, 100, 40, 20), st=style("Rotated 30", borders=[border(position=0, thickness=4)])),
             rotation=30),
        dict(rectangle("Rotated 90", (300, 100, 40, 20), st=style("Rotated 90", borders=[border(position=0, thickness=4)])),
             rotation=90),
        dict(rectangle("Rotated 45", (350, 100, 40, 20), st=style("Rotated 45", borders=[border(position=0, thickness=4)])),
             rotation=45),
    ]
    units = artboard("Units", (0, 0, 400, 400), layers)

    def crowd(name, count, cls="hotspot"):
        # Hotspots are the lightest layers that are not shape paths.
        return [shape("shapePath", "%s %d" % (name, i), (i, 0, 1, 1), (0,)) if cls == "shapePath"
                else base("MSImmutableHotspotLayer", "%s %d" % (name, i), (i, 0, 1, 1), False) for i in range(count)]

    def icon(name, paths, others):
        return group(name, (0, 0, 100, 100), crowd(name + " path", paths, "shapePath") + crowd(name + " other", others))

    walk = artboard("Walk", (500, 0, 400, 400), [
        group("Ordering", (0, 0, 100, 100), [
            slice_layer("S1", (0, 0, 10, 10)), rectangle("A", (10, 0, 10, 10)),
            slice_layer("S2", (20, 0, 10, 10)),
            text("B", (30, 0, 10, 10), [("B", font_attrs("Helvetica", 10, BLACK))])]),
        group("Crowd 500", (0, 100, 600, 1), crowd("c500", 500)),
        group("Crowd 501", (0, 110, 600, 1), crowd("c501", 501)),
        icon("Icon 51+1", 51, 1), icon("Icon 50+1", 50, 1), icon("Icon 51+2", 51, 2),
        export_png(rectangle("Exported Plain", (10.5, 20.25, 99.5, 30.75))),
        export_png(rectangle("Exported Fraction", (10.4, 20, 99.2, 30))),
        export_png(rectangle("Zero Width", (0, 0, 0, 30))),
        rectangle("_yalvo_fix_", (0, 0, 400, 400)),
        group("Holder", (0, 200, 100, 100), [artboard("Nested Board", (0, 0, 50, 50), [])]),
        group("All Skipped", (0, 300, 10, 10), [dict(rectangle("_yalvo_fix_", (0, 0, 1, 1), st=style("fix 2")),
                                                      do_objectID=oid("fix 2"))]),
        group("All Hidden", (20, 300, 10, 10), [dict(rectangle("Hidden Child", (0, 0, 1, 1)), isVisible=False)]),
        export_png(instance("Own Formats", (200, 0, 50, 20), "Plain")),
        instance("Master Formats", (200, 30, 50, 20), "Exported Master"),
        instance("Library Instance", (200, 60, 50, 20), "Library Master"),
        instance("Recursive Use", (200, 90, 50, 50), "Recursive"),
        instance("Outer", (200, 150, 50, 50), "Outer Master"),
        slice_layer("Top Slice", (0, 0, 50, 50)),
    ])
    big = artboard("Big Crowd", (1000, 0, 700, 10), crowd("b", 600))
    masters = [
        master("Plain", (0, 1000, 50, 20), [rectangle("Plain Fill", (0, 0, 50, 20))]),
        export_png(master("Exported Master", (100, 1000, 50, 20), [rectangle("EM Fill", (0, 0, 50, 20))])),
        export_png(master("Library Master", (200, 1000, 50, 20), [rectangle("LM Fill", (0, 0, 50, 20))])),
        master("Recursive", (300, 1000, 50, 50), [rectangle("R Fill", (0, 0, 50, 50)),
                                                  instance("Self", (0, 0, 20, 20), "Recursive")]),
        master("Outer Master", (400, 1000, 50, 50), [instance("Inner Plain", (0, 0, 50, 20), "Plain"),
                                                     slice_layer("Inner Slice", (0, 0, 10, 10))]),
    ]
    swatches = [{"_class": "swatch", "do_objectID": oid("swatch ink"), "name": "Ink", "value": BLACK}]
    return [page("Units Page", [units, walk, big]), page("Unit Symbols", masters)], [], [], swatches


def write(source, target, pages, layer_styles, text_styles, swatches, name):
    with zipfile.ZipFile(source) as zin:
        document = json.loads(zin.read("document.json"))
        meta = json.loads(zin.read("meta.json"))
        user = zin.read("user.json")
    document["do_objectID"] = oid("document " + name)
    document["layerStyles"]["objects"] = layer_styles
    document["layerTextStyles"]["objects"] = text_styles
    document["sharedSwatches"]["objects"] = swatches
    document["pages"] = [{"_class": "MSJSONFileReference", "_ref_class": "MSImmutablePage",
                          "_ref": "pages/" + p["do_objectID"]} for p in pages]
    meta["pagesAndArtboards"] = {p["do_objectID"]: {"name": p["name"], "artboards": {
        a["do_objectID"]: {"name": a["name"]} for a in p["layers"]}} for p in pages}
    def entry(zout, name, data):
        # A fixed time, so that the same pages give the same file.
        info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        zout.writestr(info, data)

    with zipfile.ZipFile(target, "w") as zout:
        entry(zout, "document.json", json.dumps(document, ensure_ascii=False))
        entry(zout, "meta.json", json.dumps(meta, ensure_ascii=False))
        entry(zout, "user.json", user)
        for p in pages:
            entry(zout, "pages/%s.json" % p["do_objectID"], json.dumps(p, ensure_ascii=False))


def main():
    source, folder = sys.argv[1], sys.argv[2]
    write(source, folder + "/design-symbols-v146.sketch", *symbols_document(), "symbols")
    write(source, folder + "/design-units-v146.sketch", *units_document(), "units")


if __name__ == "__main__":
    main()
