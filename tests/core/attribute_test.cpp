/*
 * Pins down the attribute data model: definitions made from host arrays, attributes made from
 * definitions, and the typed getters and setters of both. A definition carries the type code, the
 * initial value and the read-only flag; an attribute starts from that value and goes back to it on
 * Reset. The helpers at the top build definitions and try the twelve typed accessors one by one,
 * so that a test can compare which of them are served. The other tests cover shapes, shared
 * buffers, conversion limits and the lifetime of host memory. Refusals are expected as diagnostics
 * with the memory-allocation identifier.
 */
#include "core/AttribFactory.h"

#include "data_model_error.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The host array is freed on return, so the definition has to keep for itself whatever it needs
// from it.
PointeeRef<AttribDef> DefFromScalar(int type, double value, bool readOnly = false)
{
    ZxArrayPtr array(zxCreateDoubleScalar(value));
    return CreateAttribDef("A", type, array.get(), readOnly);
}

struct TypedValues {
    DesData d;
    ZxArrayRef z;
    std::string s;
    PtrDoubleRef p;
    double x = 0;
    int i = 0;
};

// True for each call that did not raise.
std::vector<bool> WhichWork(std::initializer_list<std::function<void()>> calls)
{
    // Entry i belongs to call i. Only the diagnostic exception counts as a refusal; any other
    // exception escapes and fails the test.
    std::vector<bool> works;
    for (const auto& call : calls) {
        try {
            call();
            works.push_back(true);
        } catch (const knsvDiagnosticException&) {
            works.push_back(false);
        }
    }
    return works;
}

// Every typed getter, then every typed setter.
std::vector<bool> TypedAccessThatWorks(Attribute& a)
{
    // The getters run before the setters and share these variables, so the served setter writes
    // back the value just read. For DesData this matters, since a default-made value need not have
    // the shape that the setter demands.
    TypedValues v;
    return WhichWork({[&] { a.GetDesData(v.d); }, [&] { a.GetZxArray(v.z); }, [&] { a.GetString(v.s); },
                      [&] { a.GetPtrDouble(v.p); }, [&] { a.GetDouble(v.x); }, [&] { a.GetInt(v.i); },
                      [&] { a.SetDesData(v.d); }, [&] { a.SetZxArray(v.z); }, [&] { a.SetString(v.s); },
                      [&] { a.SetPtrDouble(v.p); }, [&] { a.SetDouble(v.x); }, [&] { a.SetInt(v.i); }});
}

std::vector<bool> TypedInitialAccessThatWorks(AttribDef& a)
{
    // The served setter stores what its getter read, so the definition keeps its initial value and
    // an attribute can still be made from it afterwards.
    TypedValues v;
    return WhichWork({[&] { a.GetInitialDesData(v.d); }, [&] { a.GetInitialZxArray(v.z); },
                      [&] { a.GetInitialString(v.s); }, [&] { a.GetInitialPtrDouble(v.p); },
                      [&] { a.GetInitialDouble(v.x); }, [&] { a.GetInitialInt(v.i); },
                      [&] { a.SetInitialDesData(v.d); }, [&] { a.SetInitialZxArray(v.z); },
                      [&] { a.SetInitialString(v.s); }, [&] { a.SetInitialPtrDouble(v.p); },
                      [&] { a.SetInitialDouble(v.x); }, [&] { a.SetInitialInt(v.i); }});
}

// Slot order: DesData, host array, string, double pointer, double, int.
std::vector<bool> OnlySlot(int slotFromDesData)
{
    // The first six entries are getters and the last six setters in the same order, so slot 2
    // (string) expects true at 2 and at 8 only.
    std::vector<bool> expected(12, false);
    expected[slotFromDesData] = expected[6 + slotFromDesData] = true;
    return expected;
}

PointeeRef<AttribDef> DefOfType(int type)
{
    // A string definition refuses a number, so it needs a text array of its own.
    if (type == ATTRIB_TYPE_STRING) {
        ZxArrayPtr text(zxCreateString("x"));
        return CreateAttribDef("A", type, text.get(), false);
    }
    return DefFromScalar(type, 0.0);
}

TEST(AttribTypes, NamesAndMap)
{
    // The second call shows that building the map again adds no duplicates: it still has six
    // entries.
    BuildAttribTypeMap();
    BuildAttribTypeMap();
    EXPECT_EQ(GetAttribTypeMap().size(), 6u);
    const char* names[] = {"int", "double", "string", "zxArray *", "double *", "DesData"};
    // A type code is both the index into the name table and the value that the map gives for that
    // name.
    for (int code = 0; code < 6; ++code) {
        EXPECT_STREQ(AttribTypeNames[code], names[code]);
        EXPECT_EQ(GetAttribType(names[code]), code);
    }
    EXPECT_DATA_MODEL_ERROR(GetAttribType("float"));
}

TEST(AttribTypedAccess, OnlyTheOwnTypeIsServed)
{
    // Type codes and slots follow different orders, so each case names both. The class name only
    // labels failures.
    struct Case {
        int type;
        int slot;
        const char* attributeClass;
    };
    const Case cases[] = {
        {ATTRIB_TYPE_INT, 5, "AttributeInt"},          {ATTRIB_TYPE_DOUBLE, 4, "AttributeDouble"},
        {ATTRIB_TYPE_STRING, 2, "AttributeString"},    {ATTRIB_TYPE_ZXARRAY, 1, "AttributeZxArray"},
        {ATTRIB_TYPE_PTR_DOUBLE, 3, "AttributePtrDouble"}, {ATTRIB_TYPE_DESDATA, 0, "AttributeDesData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributeClass);
        PointeeRef<AttribDef> def = DefOfType(c.type);
        EXPECT_EQ(def->GetType(), c.type);
        EXPECT_EQ(TypedInitialAccessThatWorks(*def), OnlySlot(c.slot));
        PointeeRef<Attribute> attribute = CreateAttribute(def);
        // Being unset does not block typed access: a fresh attribute serves its initial value
        // while its flag is still false.
        EXPECT_FALSE(attribute->GetIsSet());
        EXPECT_EQ(TypedAccessThatWorks(*attribute), OnlySlot(c.slot));
    }
}

TEST(AttribTypedAccess, BaseDefinitionServesNothing)
{
    // The type code alone gives no access: this object claims to be an int but holds no initial
    // value, so all twelve calls are refused.
    PointeeRef<AttribDef> def(new AttribDef("A", ATTRIB_TYPE_INT, false));
    EXPECT_EQ(TypedInitialAccessThatWorks(*def), std::vector<bool>(12, false));
    EXPECT_TRUE(def->IsCompatible(DesDataInfo(7)));
    // An int attribute of a definition without an int refuses to be made.
    EXPECT_DATA_MODEL_ERROR(CreateAttribute(def));
}

TEST(AttribTypedAccess, UnknownTypeCodesAreRefused)
{
    // Valid codes run from 0 to 5, so 6 and -1 are the nearest ones outside.
    ZxArrayPtr value(zxCreateDoubleScalar(1));
    EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", 6, value.get(), false));
    EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", -1, value.get(), false));
    // The constructor accepts the code 9 as it stands; the refusal comes only when an attribute is
    // made from the definition.
    PointeeRef<AttribDef> def(new AttribDefInt("A", 9, 0, false));
    EXPECT_DATA_MODEL_ERROR(CreateAttribute(def));
}

TEST(AttribReadOnly, EverySetterRefusesAndResetStillWorks)
{
    PointeeRef<AttribDef> def = DefFromScalar(ATTRIB_TYPE_INT, 3, true);
    PointeeRef<Attribute> attribute = CreateAttribute(def);
    EXPECT_TRUE(attribute->IsReadOnly());
    EXPECT_DATA_MODEL_ERROR(attribute->SetInt(4));
    EXPECT_DATA_MODEL_ERROR(def->SetInitialInt(4));
    int value = 0;
    attribute->GetInt(value);
    EXPECT_EQ(value, 3);
    // StoreValue goes past the read-only check that SetInt makes. It is used here to give Reset a
    // changed value, 8, to bring back to 3.
    static_cast<AttributeInt&>(*attribute).StoreValue(8);
    attribute->Reset();
    attribute->GetInt(value);
    EXPECT_EQ(value, 3);
}

TEST(AttribReadOnly, ReadOnlyDesDataRefusesEvenAMatchingValue)
{
    ZxArrayPtr array = CountingArray({1, 2});
    PointeeRef<Attribute> attribute = CreateAttribute(CreateAttribDef("A", ATTRIB_TYPE_DESDATA, array.get(), true));
    // The value has the same shape and contents as the one already held, so only the read-only
    // flag can cause the refusal.
    DesData same(array.get());
    EXPECT_DATA_MODEL_ERROR(attribute->SetDesData(same));
}

TEST(AttribSetters, WritableSettersStore)
{
    PointeeRef<Attribute> d = CreateAttribute(DefFromScalar(ATTRIB_TYPE_DOUBLE, 1.5));
    d->SetDouble(2.5);
    double x = 0;
    d->GetDouble(x);
    EXPECT_EQ(x, 2.5);
    d->Reset();
    d->GetDouble(x);
    EXPECT_EQ(x, 1.5);
}

TEST(AttribShape, DesDataMustMatchTheShape)
{
    PointeeRef<Attribute> attribute = CreateAttribute(DefFromScalar(ATTRIB_TYPE_DESDATA, 1.0));
    // Width 2 does not fit the scalar's width 1. The refused set must leave the old value, 1.0, in
    // place.
    EXPECT_DATA_MODEL_ERROR(attribute->SetDesData(DesData(DesDataInfo(2), 1.0)));
    DesData kept;
    attribute->GetDesData(kept);
    EXPECT_EQ(*kept.GetData(0), 1.0);

    // The shapes below differ from the attribute's in one argument each. A 7 in the second passes,
    // while a 1 in the third or in the fourth is enough for a refusal.
    int one = 1;
    attribute->SetDesData(DesData(DesDataInfo(1, 7, 0, 0, 1, &one), 4.0));   // data type is not compared
    attribute->GetDesData(kept);
    EXPECT_EQ(*kept.GetData(0), 4.0);
    EXPECT_DATA_MODEL_ERROR(attribute->SetDesData(DesData(DesDataInfo(1, 0, 1, 0, 1, &one), 4.0)));
    EXPECT_DATA_MODEL_ERROR(attribute->SetDesData(DesData(DesDataInfo(1, 0, 0, 1, 1, &one), 4.0)));
}

TEST(AttribShape, DefinitionSetterDoesNotCheckTheShape)
{
    PointeeRef<AttribDef> def = DefFromScalar(ATTRIB_TYPE_DESDATA, 1.0);
    // Width 3 replaces width 1 here, where the attribute's own setter would raise.
    def->SetInitialDesData(DesData(DesDataInfo(3), 2.0));
    DesData initial;
    def->GetInitialDesData(initial);
    EXPECT_EQ(initial.GetInfo()->GetWidth(), 3);
}

TEST(AttribShape, SetValueSharesTheBuffer)
{
    PointeeRef<Attribute> attribute = CreateAttribute(DefFromScalar(ATTRIB_TYPE_DESDATA, 1.0));
    DesData value(6.0);
    attribute->SetDesData(value);
    DesData read;
    attribute->GetDesData(read);
    // Equal addresses prove that neither the set nor the get copied the numbers.
    EXPECT_EQ(read.GetData(0), value.GetData(0));
}

TEST(AttribCopyAndClone, CopyTakesDefinitionAndFlagNotValue)
{
    PointeeRef<Attribute> a = CreateAttribute(DefFromScalar(ATTRIB_TYPE_INT, 1));
    PointeeRef<AttribDef> otherDef = DefFromScalar(ATTRIB_TYPE_INT, 2);
    PointeeRef<Attribute> b = CreateAttribute(otherDef);
    // Flag and value are both changed on b so that the copy can be told apart: a takes over the
    // flag and the definition but keeps its own 1, not b's 9.
    b->SetIsSet(true);
    b->SetInt(9);
    a->copy(*b);
    EXPECT_EQ(a->GetDefinition().Get(), otherDef.Get());
    EXPECT_TRUE(a->GetIsSet());
    int value = 0;
    a->GetInt(value);
    EXPECT_EQ(value, 1);
    a->copy(*a);
    // The three references are the local one, b's, and the one a gained from the copy. Copying a
    // onto itself must neither add nor drop one.
    EXPECT_EQ(otherDef->GetCount(), 3);
}

TEST(AttribCopyAndClone, CloneOfDesDataSharesUntilWritten)
{
    PointeeRef<Attribute> a = CreateAttribute(DefFromScalar(ATTRIB_TYPE_DESDATA, 1.0));
    a->SetIsSet(true);
    PointeeRef<Attribute> b = a->clone();
    // The clone has to keep the derived class, and the returned handle must be its only owner,
    // hence a count of 1.
    EXPECT_NE(dynamic_cast<AttributeDesData*>(b.Get()), nullptr);
    EXPECT_TRUE(b->GetIsSet());
    EXPECT_EQ(b->GetCount(), 1);
    // Both reads see one buffer until GetWritableData gives vb its own. The 5.0 therefore reaches
    // b only through SetDesData, and a still reads 1.0.
    DesData va, vb;
    a->GetDesData(va);
    b->GetDesData(vb);
    EXPECT_EQ(va.GetData(0), vb.GetData(0));
    *vb.GetWritableData(0) = 5.0;
    b->SetDesData(vb);
    a->GetDesData(va);
    EXPECT_EQ(*va.GetData(0), 1.0);
    b->GetDesData(vb);
    EXPECT_EQ(*vb.GetData(0), 5.0);
}

TEST(AttribCreateDef, IntTruncatesTowardZero)
{
    struct Case {
        double value;
        int expected;
    };
    // The range applies after truncation: -2147483648.9 lies below INT_MIN as a double but
    // truncates to INT_MIN, so it is accepted.
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {0.0, 0}, {2147483647.0, INT_MAX}, {-2147483648.9, INT_MIN}};
    for (const auto& c : cases) {
        // Starting from 7, which no case expects, exposes a getter that writes nothing.
        int initial = 7;
        DefFromScalar(ATTRIB_TYPE_INT, c.value)->GetInitialInt(initial);
        EXPECT_EQ(initial, c.expected) << c.value;
    }
}

TEST(AttribCreateDef, IntOutOfRangeIsRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483648.0 and -2147483649.0 are the first whole numbers outside the int range. Converting
    // any of these doubles to int is undefined in C++, so the check has to come before the cast.
    for (double bad : {std::nan(""), inf, -inf, 2147483648.0, -2147483649.0, 1e300}) {
        SCOPED_TRACE(bad);
        EXPECT_DATA_MODEL_ERROR(DefFromScalar(ATTRIB_TYPE_INT, bad));
    }
}

TEST(AttribCreateDef, NumbersNeedANonEmptyDoubleArray)
{
    ZxArrayPtr empty(zxCreateDoubleMatrix_730(0, 0, zxREAL));
    ZxArrayPtr text(zxCreateString("7"));
    // One element is enough to pass the emptiness check, so the int8 array can be refused only for
    // its class.
    const zxSize dims[] = {1, 1};
    ZxArrayPtr int8(zxCreateNumericArray_730(2, dims, zxINT8_CLASS, zxREAL));
    ZxArrayPtr logical(zxCreateLogicalScalar(true));
    for (int type : {ATTRIB_TYPE_INT, ATTRIB_TYPE_DOUBLE, ATTRIB_TYPE_PTR_DOUBLE}) {
        SCOPED_TRACE(type);
        EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", type, empty.get(), false));
        EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", type, text.get(), false));
        EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", type, int8.get(), false));
        EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", type, logical.get(), false));
        EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", type, nullptr, false));
    }
    // DesData accepts an empty array, unlike the three types above, but it too insists on doubles.
    EXPECT_DATA_MODEL_ERROR(CreateAttribDef("A", ATTRIB_TYPE_DESDATA, int8.get(), false));
}

TEST(AttribCreateDef, StringNeedsText)
{
    ZxArrayPtr text(zxCreateString("red"));
    std::string initial;
    CreateAttribDef("Colour", ATTRIB_TYPE_STRING, text.get(), false)->GetInitialString(initial);
    EXPECT_EQ(initial, "red");
    ZxArrayPtr number(zxCreateDoubleScalar(1));
    EXPECT_DATA_MODEL_ERROR(CreateAttribDef("Colour", ATTRIB_TYPE_STRING, number.get(), false));
}

TEST(AttribCreateDef, DesDataShapeFlattensRowsAndColumns)
{
    struct Case {
        std::initializer_list<zxSize> dims;
        int width;
        std::vector<int> shapeDims;
    };
    // A row or a column becomes one dimension, so 1x3 and 3x1 both give {3}. Other shapes keep all
    // their dimensions, even an inner 1: 2x1x2 stays {2, 1, 2} with width 4.
    const Case cases[] = {
        {{1, 3}, 3, {3}}, {{3, 1}, 3, {3}}, {{1, 1}, 1, {1}}, {{2, 3}, 6, {2, 3}}, {{2, 1, 2}, 4, {2, 1, 2}},
    };
    for (const auto& c : cases) {
        ZxArrayPtr array = CountingArray(c.dims);
        PointeeRef<AttribDef> def = CreateAttribDef("A", ATTRIB_TYPE_DESDATA, array.get(), false);
        const DesDataInfo& shape = *def->GetShape();
        EXPECT_EQ(shape.GetWidth(), c.width);
        EXPECT_EQ(std::vector<int>(shape.GetDims(), shape.GetDims() + shape.GetNumDims()), c.shapeDims);
        DesData initial;
        def->GetInitialDesData(initial);
        // The initial value refers to the definition's own shape object, not to an equal copy.
        EXPECT_EQ(initial.GetInfo().Get(), def->GetShape().Get());
        // The array counts up from 1, so its last element equals its width: 6 for 2x3. This shows
        // that the data was carried over to the end.
        EXPECT_EQ(*initial.GetData(c.width - 1), c.width);
    }
}

TEST(AttribCreateDef, EmptyDesDataHasAShapeWithoutData)
{
    // A 0x0 array is valid here: the definition gets a shape of width 0, and the value takes no
    // bytes.
    ZxArrayPtr empty(zxCreateDoubleMatrix_730(0, 0, zxREAL));
    PointeeRef<AttribDef> def = CreateAttribDef("A", ATTRIB_TYPE_DESDATA, empty.get(), false);
    EXPECT_EQ(def->GetShape()->GetWidth(), 0);
    DesData initial;
    def->GetInitialDesData(initial);
    EXPECT_EQ(initial.GetByteSize(), 0u);
}

TEST(AttribHostPointers, DefinitionOutlivesTheArrayItWasMadeFrom)
{
    ZxArrayPtr array = CountingArray({1, 2});
    PointeeRef<AttribDef> arrayDef = CreateAttribDef("A", ATTRIB_TYPE_ZXARRAY, array.get(), false);
    PointeeRef<AttribDef> pointerDef = CreateAttribDef("P", ATTRIB_TYPE_PTR_DOUBLE, array.get(), false);
    // The array goes before the attributes are made, and the test's definition references go
    // before the reads, so the values must be kept alive from inside the attributes.
    array.reset();
    PointeeRef<Attribute> a = CreateAttribute(arrayDef);
    PointeeRef<Attribute> p = CreateAttribute(pointerDef);
    arrayDef.Release();
    pointerDef.Release();
    ZxArrayRef held;
    a->GetZxArray(held);
    EXPECT_EQ(zxGetPr(held.get())[1], 2.0);
    PtrDoubleRef data;
    p->GetPtrDouble(data);
    EXPECT_EQ(data.get()[1], 2.0);
}

TEST(AttribHostPointers, SetValuesAreKeptByTheAttribute)
{
    PointeeRef<Attribute> a = CreateAttribute(DefFromScalar(ATTRIB_TYPE_ZXARRAY, 0));
    {
        // This array dies at the end of the block; the attribute can still read 3 because it was
        // handed a shared copy.
        ZxArrayPtr mine(zxCreateDoubleScalar(3));
        a->SetZxArray(ShareZxArrayCopy(mine.get()));
    }
    ZxArrayRef held;
    a->GetZxArray(held);
    EXPECT_EQ(zxGetScalar(held.get()), 3.0);

    double outside[] = {4.0};
    PointeeRef<Attribute> p = CreateAttribute(DefFromScalar(ATTRIB_TYPE_PTR_DOUBLE, 0));
    // Borrowing makes no copy, as the equal address below shows, so the caller's array has to
    // outlive the attribute.
    p->SetPtrDouble(BorrowPtrDouble(outside));
    PtrDoubleRef data;
    p->GetPtrDouble(data);
    EXPECT_EQ(data.get(), outside);
}

TEST(AttribDefinition, NamesOrderAndSearchKeys)
{
    PointeeRef<AttribDef> a = DefFromScalar(ATTRIB_TYPE_INT, 0);
    PointeeRef<AttribDef> b = DefFromScalar(ATTRIB_TYPE_INT, 0);
    b->SetName("B");
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_TRUE(*a < *b);
    EXPECT_FALSE(*b < *a);
    // With equal names neither definition is less than the other, so an ordered search treats them
    // as the same key.
    b->SetName("A");
    EXPECT_FALSE(*a < *b);
}

}  // namespace
