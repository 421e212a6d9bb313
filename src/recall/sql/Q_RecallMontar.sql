-- Builds the pack of the given boxes once; the parts read what it leaves in the session. The time of
-- issue is the server clock.
SELECT quila_pcp.recall_montar(CAST(:caixas AS bigint[])) AS montagem, quila.sysdate() AS emissao
