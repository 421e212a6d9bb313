-- The origins of the given boxes and their kilos in them.
SELECT o.tipo, o.origem, o.data_origem, o.procedencia, o.caixas, o.peso
  FROM quila_pcp.recall_origens(CAST(:caixas AS bigint[])) o
 ORDER BY o.data_origem, o.origem
