// A domain's three managers (edit, compile and link time) and the host's registry of their
// prototypes. The host clones a prototype whenever it needs a manager. Virtual slot order is
// the host's (numbers on the right).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

class DomainSubgraph;
class KRBlock;
class KRExecBlock;
class knCompileGraph;

// Edit time.
class DADomainMgr {
public:
    virtual ~DADomainMgr();                                      // 0
    virtual DADomainMgr* clone() const = 0;                      // 1
    virtual const char* GetDomainName() const = 0;               // 2
    virtual void OnModelLoaded() {}                              // 3
    virtual void OnModelClosing() {}                             // 4
    virtual void OnBlockAdded(KRBlock* /*block*/) {}             // 5
    virtual void OnBlockRemoved(KRBlock* /*block*/) {}           // 6
};

// One model the compile manager works on.
struct DAModelEntry {
    double handle;           // the host environment's handle of the model
    knCompileGraph* graph;   // the host's compiled graph; not owned
};

// Compile time: finds the domain's subgraphs in a compiled model and makes one subgraph block
// per subgraph. A copy takes the model entries, not the subgraphs.
class DACompDomainMgr {
public:
    DACompDomainMgr() = default;
    DACompDomainMgr(const DACompDomainMgr& other);
    DACompDomainMgr& operator=(const DACompDomainMgr&) = delete;
    virtual ~DACompDomainMgr();                                  // 0  deletes the subgraphs

    virtual DACompDomainMgr* clone() const = 0;                  // 1
    virtual const char* GetDomainName() const = 0;               // 2
    virtual int GetSubgraphBlockLevel() const { return 0; }      // 3
    virtual bool HasSubgraphs() const { return true; }           // 4
    virtual int GetCompileFlags() const { return 0; }            // 5
    virtual void InitializeForCompile() {}                       // 6
    virtual void Compile() {}                                    // 7
    // The default identifies, creates the subgraph blocks and initialises, in that order.
    virtual void PartitionSubgraphs();                           // 8
    virtual void ConnectSubgraphs();                             // 9  ConnectSubgraphBlocks
    virtual void Shutdown() {}                                   // 10
    virtual bool IsInternalFeatureOn() const { return false; }   // 11
    virtual bool IsInputGateway(KRBlock* block) const;           // 12 default false
    virtual bool IsOutputGateway(KRBlock* block) const;          // 13 default false
    virtual bool IsDomainBlock(KRBlock* block) const;            // 14 default: domain name matches
    virtual bool CanJoinSubgraph(KRBlock* block) const;          // 15 default false
    virtual DomainSubgraph* CreateSubgraph() = 0;                // 16 a new subgraph, owned by this

    // Model entries, filled by the host before slot 6.
    void addModelEntry(const DAModelEntry& entry) { modelEntries_.push_back(entry); }
    const std::vector<DAModelEntry>& getModelEntries() const { return modelEntries_; }
    // Subgraphs in creation order.
    int getNumSubgraphs() const { return static_cast<int>(subgraphs_.size()); }
    DomainSubgraph* getSubgraph(int i) const { return subgraphs_.at(static_cast<std::size_t>(i)).get(); }
    std::vector<DomainSubgraph*> getSubgraphs() const;

protected:
    // Groups the domain blocks of every model entry into subgraphs (slots 12 to 16): each
    // subgraph grows from a domain block over signal and entity lines through domain blocks
    // and blocks that can join, and stops at gateways, which it lists by kind (a gateway of
    // data type 9 is a function-call gateway). A domain block wired to a block that is neither
    // raises "Korrin:InvalidDomainConnection" naming both; a gateway that no subgraph reaches
    // raises "Korrin:GatewayOutsideSubgraph" naming it and the blocks wired to it.
    void IdentifySubgraphs();
    // One subgraph block per subgraph, added to the compiled graph: a copy of the prototype
    // that is a DomainSubgraphBlock of this domain, else of the first DomainSubgraphBlock.
    void CreateSubgraphBlocks();
    void InitializeSubgraphs();  // slot 1 of every subgraph, in creation order
    void ConnectSubgraphBlocks();

private:
    void refuseGatewaysOutsideSubgraphs(const std::set<const KRBlock*>& taken) const;

    std::vector<DAModelEntry> modelEntries_;
    std::vector<std::unique_ptr<DomainSubgraph>> subgraphs_;  // owned, in creation order
};

// Link time. The field is the compile manager of the same compilation; a copy takes it.
class DAExecDomainMgr {
public:
    DAExecDomainMgr() = default;
    explicit DAExecDomainMgr(DACompDomainMgr* compMgr) : compMgr_(compMgr) {}
    virtual ~DAExecDomainMgr();                                       // 0

    virtual DAExecDomainMgr* clone() const = 0;                       // 1
    virtual const char* GetDomainName() const = 0;                    // 2
    virtual void OnLinkStarted() {}                                   // 3
    // Offered every host discrete block's execution object (its block: getBlock()).
    virtual void WrapDiscreteBlock(KRExecBlock* /*execBlock*/) {}    // 4
    virtual void InitializeForLink(DACompDomainMgr* compMgr) { compMgr_ = compMgr; }  // 5
    virtual void BuildExecGraphs() {}                                 // 6
    virtual void Shutdown() {}                                        // 7

    DACompDomainMgr* getCompDomainMgr() const { return compMgr_; }
    void setCompDomainMgr(DACompDomainMgr* compMgr) { compMgr_ = compMgr; }

private:
    DACompDomainMgr* compMgr_ = nullptr;  // not owned
};

// The prototypes of every domain's managers, by domain name. Setting one takes it and
// deletes the one it replaces; a null manager raises "Korrin:InvalidDomainMgr".
class DomainMgrPrototypeRegistry {
public:
    static DomainMgrPrototypeRegistry& get();

    void setDefaultMgr(DADomainMgr* mgr);
    void setDefaultCompMgr(DACompDomainMgr* mgr);
    void setDefaultExecMgr(DAExecDomainMgr* mgr);

    // Null when the domain has none.
    const DADomainMgr* findMgr(const std::string& domainName) const;
    const DACompDomainMgr* findCompMgr(const std::string& domainName) const;
    const DAExecDomainMgr* findExecMgr(const std::string& domainName) const;
    // Domains with a compile manager, sorted.
    std::vector<std::string> getCompDomainNames() const;

private:
    std::map<std::string, std::unique_ptr<DADomainMgr>> mgrs_;
    std::map<std::string, std::unique_ptr<DACompDomainMgr>> compMgrs_;
    std::map<std::string, std::unique_ptr<DAExecDomainMgr>> execMgrs_;
};
