/* The record layouts of a generated discrete-event subgraph file. The file's tables are
   initialised field by field in this order; the run-time reads the node, parameter and
   connection tables through these layouts and fills the nodes' PTR fields itself. C89/C99
   and C++ alike. */
#ifndef HX_CG_DEFS_H
#define HX_CG_DEFS_H

#include <stddef.h>

/* A subgraph file defines all ten tables and their counts; a program uses only the ones the
   run-time reads, so the others must not break a build that treats warnings as errors. */
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wunused-variable"
#endif

typedef struct RTGatewayNode {
    double GW_BLK_ID;
    const char* GW_BLK_TYPE;
    const char* GW_BLK_NAME;
    size_t GW_PORT_WIDTH;
    int GW_PORT_DTYPE;
    double CONN_BLK_ID;  /* -1.0 without a peer */
    int CONN_BLK_PRT;    /* -1 without a peer */
} RTGatewayNode;

/* One connection of a block's port: the peer block's handle and the peer's port. */
typedef struct InHxConn {
    double CONN_BLK_ID;  /* -1.0 without a peer */
    int CONN_PORT_IDX;   /* -1 without a peer */
} InHxConn;
typedef InHxConn OutHxConn;
typedef InHxConn InKrConn;
typedef InHxConn OutKrConn;

/* One parameter's value text; the table is read as an array of text pointers. */
typedef struct BParams {
    const char* VALUE;
} BParams;

/* One member block: its slices of the parameter and connection tables. */
typedef struct RTHxNode {
    double BLK_ID;
    const char* BLK_TYPE;
    const char* BLK_NAME;
    size_t IDX_BPARAMS;
    size_t NUM_BPARAMS;
    const char** PTR_BPARAMS;
    size_t IDX_INHXCONN;
    size_t NUM_INHXCONN;
    InHxConn* PTR_INHXCONN;
    size_t IDX_OUTHXCONN;
    size_t NUM_OUTHXCONN;
    OutHxConn* PTR_OUTHXCONN;
    size_t IDX_INKRCONN;
    size_t NUM_INKRCONN;
    InKrConn* PTR_INKRCONN;
    size_t IDX_OUTKRCONN;
    size_t NUM_OUTKRCONN;
    OutKrConn* PTR_OUTKRCONN;
} RTHxNode;

typedef struct AttributeDef {
    const char* ATTRIB_NAME;
    size_t IDX_DESDATAINFO;
} AttributeDef;

typedef struct DesDataInfoSer {
    int W;
    int numDims;
    int START_IDX_DIMS;
    int CPLX;  /* 0 real, 1 complex, -1 unknown */
} DesDataInfoSer;

typedef struct DesDataDims {
    int DIM;
} DesDataDims;

/* The run-time does element arithmetic on these tables: their sizes are part of the format. */
#ifdef __cplusplus
static_assert(sizeof(InHxConn) == 16, "a connection record is 16 bytes");
static_assert(sizeof(RTHxNode) == 144, "a node is 144 bytes");
static_assert(sizeof(BParams) == sizeof(const char*), "a parameter entry is one text pointer");
#else
typedef char hx_connection_record_is_16_bytes[sizeof(InHxConn) == 16 ? 1 : -1];
typedef char hx_node_is_144_bytes[sizeof(RTHxNode) == 144 ? 1 : -1];
typedef char hx_parameter_entry_is_one_pointer[sizeof(BParams) == sizeof(const char*) ? 1 : -1];
#endif

#endif
