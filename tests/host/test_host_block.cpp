/*
 * Supplies the block on which the host's tests run: its descriptors, its ports and dialog, and its
 * drawing. The constructor takes its parameters from Dialog(), which on first use builds the
 * descriptor list through MakeDescs and keeps it, so blocks share the same descriptors. Three
 * orders have to agree, because values are set by index alone: the descriptors, the Param enum and
 * the default texts. Ports are registered before they are finalised, and the dynamic info is
 * created before values are set.
 */
#include "test_host_block.h"

namespace {
constexpr int kItemVersion = 15;
constexpr int kCategory = 12;
constexpr std::uint64_t kCommon[] = {0x100000000, 0x200000000, 0x1, KRPrmAttribs::NotTunable, 0};

std::vector<std::unique_ptr<KRPrmDesc>> MakeDescs()
{
    const std::uint64_t fixed = KRPrmAttribs::create(kCommon);
    // Dropping this one bit keeps the other common attributes, so Gain differs from Capacity in
    // its attributes by tunability alone.
    const std::uint64_t tunable = fixed & ~KRPrmAttribs::NotTunable;
    std::vector<std::unique_ptr<KRPrmDesc>> d;
    d.push_back(std::make_unique<KRBooleanPrmDesc>("Enable", nullptr, 0, "Main", "Enable the thing", kItemVersion,
                                                   fixed | 0x20, nullptr, nullptr, kCategory, nullptr));
    d.push_back(std::make_unique<KREnumStrPrmDesc>("Stat", nullptr, 0, "Main", "Statistic", kItemVersion, fixed,
                                                   &TestHostBlock::PopupOptions(), nullptr, nullptr, kCategory,
                                                   nullptr));
    d.push_back(std::make_unique<KRStringPrmDesc>("Capacity", nullptr, 0, "Main", "Capacity", kItemVersion, fixed,
                                                  nullptr, nullptr, kCategory, nullptr));
    d.push_back(std::make_unique<KRStringPrmDesc>("Gain", nullptr, 0, "Main", "Gain", kItemVersion, tunable,
                                                  nullptr, nullptr, kCategory, nullptr));
    d.push_back(std::make_unique<KRStringPrmDesc>("Title", nullptr, 1, "Plot", "Title", kItemVersion,
                                                  fixed | KRPrmAttribs::Literal, nullptr, nullptr, kCategory,
                                                  nullptr));
    d.push_back(std::make_unique<KRStringPrmDesc>("Values", nullptr, 1, "Plot", "Values", kItemVersion,
                                                  fixed | KRPrmAttribs::EvaluatedList, nullptr, nullptr, kCategory,
                                                  nullptr));
    return d;
}
}  // namespace

const EnumStrs& TestHostBlock::PopupOptions()
{
    // Static storage matters here: the Stat descriptor is given the table's address and outlives
    // this call. The count 3 has to follow the number of entries.
    static const EnumStr entries[] = {{"Off", 0}, {"On", 1}, {"Upon stop or pause", 2}};
    static const EnumStrs table{3, entries};
    return table;
}

KRPrmDescList& TestHostBlock::Dialog()
{
    static KRPrmDescList list;
    // Runs once, on the first call. The list receives raw pointers while descs owns the objects;
    // returning the vector moves the owners and not the descriptors, so those pointers stay valid.
    static const auto descs = [] {
        auto made = MakeDescs();
        for (const auto& d : made)
            list.append(d.get());
        return made;
    }();
    return list;
}

TestHostBlock::TestHostBlock() : DomainBlock("TestHostBlock", nullptr)
{
    setGrName("Test Block");
    setOptionBits(KROptionWord::PortLayout, KR_PORT_LAYOUT_LOGICAL_PORTS);
    setGrNumInputPorts(0);
    setGrNumOutputPorts(0);
    // Logical and graphical positions get the same number, so the ports keep the order of
    // registration.
    for (int i = 0; i < 3; ++i)
        RegLogicalInpPortAndSetGrInpPortOrder(i, i);
    for (int i = 0; i < 2; ++i)
        RegLogicalOutPortAndSetGrOutPortOrder(i, i);
    finalizeLogicalIdxAndPrmPortIdx();
    setGrNumLeftConnectionPorts(1);
    setGrNumRightConnectionPorts(1);
    knSetPortDomainPortType(getGrLeftConnectionPort(0), "TestDomain.In");
    knSetPortDomainPortType(getGrRightConnectionPort(0), "TestDomain.Out");

    static const char* const tabs[] = {"Main", "Plot"};
    KRDialogInfo* info = getDialogInfo();
    kdi_block_desc(info, "A block for tests");
    kdi_help_key(info, "UNUSED");
    kdi_array_group_names(info, tabs, 2);
    kdi_prm_desc_list(info, Dialog().getPrmDescs());
    kdi_num_dialog_params(info, Dialog().getLength());
    setGrDynamicInfo(CreateAndInitDynamicInfo(Dialog().getLength()));
    // Texts go by Param index: 1 is the popup, which gets an option's text and not its number, and
    // 3 is the tunable Gain.
    const char* defaults[kNumParams] = {"on", "Off", "25", "2.5", "My title", "{1, [2 3]}"};
    for (int i = 0; i < kNumParams; ++i)
        setGrPrmValue(i, defaults[i]);
}

void TestHostBlock::Draw(knWindow* window, const knRect& r)
{
    frame_and_fill_icon(window, r);
    RenderImageOnBlock(window, r, "test.jpg", true, 4);
    for (int i = 0; i < getNumLogicalInpPorts(); ++i)
        DrawLogicalInputPortIndexLabel(window, i, "SI", 0);
    for (int i = 0; i < getNumLogicalOutPorts(); ++i)
        DrawLogicalOutputPortLabel(window, i, i == 0 ? "#d" : "<w&>");
    DrawLeftConnectionPortLabel(window, 0, "IN");
    DrawRightConnectionPortLabel(window, 0, "OUT");
    // A triangle tied to the top left corner: with left and top at 0 its points are (5,5), (10,20)
    // and (15,5), whatever the icon's size.
    const knPoint bolt[] = {{r.left + 5, r.top + 5}, {r.left + 10, r.top + 20}, {r.left + 15, r.top + 5}};
    kn_wm_PaintPoly(window, bolt, 3);
    kn_wm_SetTextAlignment(window, 1, 2);
    kn_wm_MoveTo(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    kn_wm_DrawString(window, "fin");
}
