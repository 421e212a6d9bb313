-- Builds the pack of the given boxes once; the parts read what it leaves in the session.
SELECT quila_pcp.recall_montar(CAST(:caixas AS bigint[]))
