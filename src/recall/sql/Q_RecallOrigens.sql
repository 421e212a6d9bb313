-- The origins of the boxes of the pack and their kilos in them.
SELECT o.tipo, o.origem, o.data_origem, o.procedencia, o.caixas, o.peso
  FROM pg_temp.recall_origem o
 ORDER BY o.data_origem, o.origem
